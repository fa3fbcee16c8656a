// The two bulk price tools: the pipe price window on the store's pipe price
// table, and the raise/lower dialog.
#include "foundation/store/store.h"
#include "offers/ui/pipepricewindow.h"
#include "offers/ui/pricechangedialog.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using offers::PipePriceWindow;
using offers::PriceChange;
using offers::PriceChangeDialog;

class TestPriceTools : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_data;
    StoreTable &boru() { return *catalogueStore().TBBORU; }

    // The price the table file holds for a diameter, read by a second store.
    static double storedPrice(const QString &folder, int diameter)
    {
        CatalogueStore other;
        if (!other.connect(folder) || !other.TBBORU->open() ||
            !other.TBBORU->locate(u"CAP"_s, diameter))
            return -1;
        return other.TBBORU->value(u"FIYAT"_s).toDouble();
    }

    // Types a price into the current row's price cell as a user would.
    static void typePrice(PipePriceWindow &w, const QString &text)
    {
        QTest::keyClick(&w, Qt::Key_F6);
        auto *editor = w.grid->viewport()->findChild<QDoubleSpinBox *>();
        QVERIFY(editor);
        auto *line = editor->findChild<QLineEdit *>();
        line->selectAll();
        QTest::keyClicks(line, text);
    }

private Q_SLOTS:
    void init()
    {
        catalogueStore().disconnect();
        m_data = std::make_unique<TestDataFolder>();
        QVERIFY(m_data->addRows(u"BORU"_s, {{{"CAP", 50}, {"INC", 1.5}, {"FIYAT", 2.0}},
                                            {{"CAP", 63}, {"INC", 2.0}, {"FIYAT", 3.1}},
                                            {{"CAP", 90}, {"INC", 3.0}, {"FIYAT", 4.5}}}));
        QVERIFY(catalogueStore().connect(m_data->path()));
        QVERIFY(boru().open());
    }
    void cleanup()
    {
        catalogueStore().disconnect();
        m_data.reset();
    }

    // The grid shows every row; the cursor stays in the price column; a typed
    // price is saved and no row is ever added.
    void editsThePriceOfARow()
    {
        FakeDialogs dialogs;
        PipePriceWindow w(boru());
        w.show();
        QCOMPARE(w.grid->rowCount(), 3);
        QCOMPARE(w.grid->item(1, 0)->data(Qt::EditRole).toInt(), 63);
        w.grid->setCurrentCell(1, 0);
        QCOMPARE(w.grid->currentColumn(), 2);
        QVERIFY(!w.saveButton->isEnabled());
        typePrice(w, QLocale().toString(12.75));
        QVERIFY(w.saveButton->isEnabled());
        w.saveButton->click();
        QVERIFY(!boru().isEditing());
        QCOMPARE(storedPrice(m_data->path(), 63), 12.75);
        QCOMPARE(storedPrice(m_data->path(), 50), 2.0);
        QCOMPARE(boru().recordCount(), 3);
        QVERIFY(dialogs.log.isEmpty());
    }

    // Closing with a typed price asks; Yes saves, No drops, Cancel stays open.
    void closingWithAPendingChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("open");
        QTest::newRow("yes") << int(Dialogs::Answer::Yes) << 7.0 << false;
        QTest::newRow("no") << int(Dialogs::Answer::No) << 4.5 << false;
        QTest::newRow("cancel") << int(Dialogs::Answer::Cancel) << 4.5 << true;
    }
    void closingWithAPendingChange()
    {
        QFETCH(int, answer);
        QFETCH(double, stored);
        QFETCH(bool, open);
        FakeDialogs dialogs;
        dialogs.yesNoCancel.enqueue(Dialogs::Answer(answer));
        PipePriceWindow w(boru());
        w.show();
        w.grid->setCurrentCell(2, 2);
        typePrice(w, u"7"_s);
        w.close();
        QCOMPARE(dialogs.log.size(), 1);
        QCOMPARE(dialogs.log.first().text, u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s);
        QCOMPARE(w.isVisible(), open);
        QCOMPARE(storedPrice(m_data->path(), 90), stored);
        if (open)
            boru().cancel();
    }

    // "&TAMAM" saves what was typed and closes without a question.
    void okSavesAndCloses()
    {
        FakeDialogs dialogs;
        PipePriceWindow w(boru());
        w.show();
        w.grid->setCurrentCell(0, 2);
        typePrice(w, u"9"_s);
        w.okButton->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(storedPrice(m_data->path(), 50), 9.0);
        QVERIFY(dialogs.log.isEmpty());
    }

    // Typing a limit chooses its line; "&TAMAM" follows the rule of the
    // choice; the settings are remembered, also when cancelled.
    void raiseLowerDialog()
    {
        PriceChangeDialog::remembered() = PriceChange();
        PriceChangeDialog d(PriceChangeDialog::remembered());
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(d.choiceButtons[0]->isChecked());
        QVERIFY(d.okButton->isEnabled());
        QTest::keyClicks(d.rangeHighBox->findChild<QLineEdit *>(), u"20"_s);
        QVERIFY(d.choiceButtons[3]->isChecked());
        QVERIFY(!d.okButton->isEnabled()); // the low end is still 0
        QTest::keyClicks(d.rangeLowBox->findChild<QLineEdit *>(), u"20"_s);
        QVERIFY(!d.okButton->isEnabled()); // equal limits
        d.rangeLowBox->setValue(10);
        QVERIFY(d.okButton->isEnabled());
        d.percentBox->setValue(0);
        QVERIFY(!d.okButton->isEnabled());
        d.choiceButtons[1]->click();
        QVERIFY(d.fromBox->hasFocus());
        QCOMPARE(d.percentBox->text(), u"0"_s);
        d.percentBox->setValue(12.5);
        QCOMPARE(d.percentBox->text(), QLocale().toString(12.5));

        QTimer::singleShot(0, [] {
            if (auto *w = qobject_cast<PriceChangeDialog *>(QApplication::activeModalWidget())) {
                w->rangeHighBox->setValue(55);
                w->reject();
            }
        });
        QVERIFY(!PriceChangeDialog::ask(nullptr));
        QCOMPARE(PriceChangeDialog::remembered().rangeHigh, 55.0);
    }
};

QTEST_MAIN(TestPriceTools)
#include "test_pricetools.moc"
