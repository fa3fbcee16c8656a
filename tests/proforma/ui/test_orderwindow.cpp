// Wiring of the order window, offscreen: "Değişklikleri iptal et" takes the
// current line back to what it was when it was entered, and takes a line
// just added away.
#include "support/fakedialogs.h"

#include "proforma/ui/orderwindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestOrderWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void cancelTakesTheCurrentLineBack()
    {
        const QList<proforma::OrderLine> lines{{u"P1"_s, u"Pompa"_s, 2, u"Adet"_s, u"acele"_s},
                                               {u"F1"_s, u"Filtre"_s, 1, u"Adet"_s, QString()}};
        OrderWindow w(lines, m_dir.filePath(u"firma.ini"_s), QString(), {});
        w.show();
        auto *grid = w.findChild<QTableWidget *>();
        auto *cancel = w.findChild<QPushButton *>(u"btnIptal"_s);
        auto *add = w.findChild<QPushButton *>(u"btnYeniKalem"_s);
        auto *note = w.findChild<QPlainTextEdit *>(u"memoKalemAciklama"_s);
        QVERIFY(grid && cancel && add && note);
        QCOMPARE(cancel->text(), u"Değişklikleri iptal et"_s);

        // Edits of a line, then the button: the line as it was.
        grid->setCurrentCell(0, 1);
        grid->item(0, 1)->setText(u"Başka pompa"_s);
        grid->item(0, 2)->setData(Qt::EditRole, 7.0);
        note->setPlainText(u"değişti"_s);
        QCOMPARE(w.lines().at(0).description, u"Başka pompa"_s);
        cancel->click();
        QCOMPARE(w.lines(), lines);
        QCOMPARE(note->toPlainText(), u"acele"_s);

        // A line left keeps its edits: the button takes back only the current one.
        grid->item(0, 1)->setText(u"Başka pompa"_s);
        grid->setCurrentCell(1, 1);
        grid->item(1, 3)->setText(u"Kg"_s);
        cancel->click();
        QCOMPARE(w.lines().at(0).description, u"Başka pompa"_s);
        QCOMPARE(w.lines().at(1), lines.at(1));

        // A line just added goes away again.
        add->click();
        QCOMPARE(w.lines().size(), 3);
        grid->setItem(grid->currentRow(), 1, new QTableWidgetItem(u"Yeni"_s));
        cancel->click();
        QCOMPARE(w.lines().size(), 2);
        QCOMPARE(w.lines().at(1), lines.at(1));
    }
};

QTEST_MAIN(TestOrderWindow)
#include "test_orderwindow.moc"
