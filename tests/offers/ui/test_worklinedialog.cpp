// The work-line dialog as the user sees it: its fields, the discount row only
// for discounts on the lines, F6/F7/F8, Enter to the next field, the memo's
// length and the closing question.
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "offers/lineitems.h"
#include "offers/ui/worklinedialog.h"
#include "poolcalc/calculationstate.h"
#include "support/fakedialogs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using offers::PriceSettings;
using offers::WorkLineDialog;
using offers::WorkLines;

class TestWorkLineDialog : public QObject
{
    Q_OBJECT

    static MemoryTable table()
    {
        // A fresh table per call, so no test sees rows written by another.
        return MemoryTable(u"TBELK"_s, lineItemFields(), lineItemDefaults());
    }

private Q_SLOTS:
    // Set once for all tests, since the dialog's number fields format with these separators.
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    void fields()
    {
        MemoryTable t = table();
        PriceSettings dollars;
        dollars.currency = offers::Dollar;
        dollars.dollarRate = 1.3;
        // A row index of -1 opens the dialog for adding, as the "(Ekle)" title shows.
        WorkLineDialog d(t, WorkLines::Electrical, -1, dollars);
        d.show();
        QCOMPARE(d.objectName(), u"TFMEKELK"_s);
        QCOMPARE(d.windowTitle(), u"Elektrik Tesisatı ve İşçilik (Ekle)"_s);
        QCOMPARE(d.priceLabel->text(), u"Fiyat ($)"_s);
        QCOMPARE(d.quantityBox->text(), u"1"_s);
        QCOMPARE(d.unitEdit->text(), u"Adet"_s);
        QCOMPARE(d.vatBox->text(), u"18"_s);
        QCOMPARE(d.discountKindList->count(), 2);
        // With default price settings the discount row stays hidden; discountApplication 1 shows
        // it.
        QVERIFY(!d.discountBox->isVisible());
        QCOMPARE(d.saveButton->text(), u"&Kaydet"_s);
        QCOMPARE(d.cancelButton->text(), u"&Vazgeç"_s);
        QCOMPARE(d.exitButton->text(), u"Çıkış"_s);

        PriceSettings onLines;
        onLines.discountApplication = 1;
        WorkLineDialog e(t, WorkLines::Mechanical, -1, onLines);
        e.show();
        QVERIFY(e.discountBox->isVisible());
        QVERIFY(e.discountKindList->isVisible());
        // A percentage is at most 100; a larger amount starts from 0 as one.
        e.discountKindList->setCurrentIndex(1);
        e.discountBox->setValue(250);
        QCOMPARE(e.discountBox->value(), 250.0);
        e.discountKindList->setCurrentIndex(0);
        QCOMPARE(e.discountBox->value(), 0.0);
        e.discountBox->setValue(120);
        QCOMPARE(e.discountBox->value(), 100.0);
        // The default currency labels the price in euros.
        QCOMPARE(e.priceLabel->text(), u"Fiyat (€)"_s);
    }

    // F6 saves the typed line; Enter moves on; the memo holds 250 characters.
    void typingAndSaving()
    {
        FakeDialogs dialogs;
        MemoryTable t = table();
        WorkLineDialog d(t, WorkLines::Electrical, -1, PriceSettings{});
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.descriptionEdit->setFocus();
        QTest::keyClicks(d.descriptionEdit, u"Aydinlatma hatti"_s);
        QTest::keyClick(d.descriptionEdit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.quantityBox);
        QCOMPARE(d.descriptionEdit->toPlainText(), u"Aydinlatma hatti"_s);
        d.quantityBox->selectAll();
        // Numbers are typed with the spin box's own decimal point, so the test does not depend on
        // the system locale.
        const QString point = d.quantityBox->locale().decimalPoint();
        QTest::keyClicks(d.quantityBox, u"2"_s + point + u"5"_s);
        d.priceBox->setFocus();
        d.priceBox->selectAll();
        QTest::keyClicks(d.priceBox, u"12"_s + point + u"5"_s);
        QTest::keyClick(&d, Qt::Key_F6);
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.valueAt(0, u"TANIM"_s).toString(), u"Aydinlatma hatti"_s);
        QCOMPARE(t.valueAt(0, u"MIKTAR"_s).toDouble(), 2.5);
        QCOMPARE(t.valueAt(0, u"FIYAT"_s).toDouble(), 12.5);
        // After saving, the fields keep what was typed.
        QCOMPARE(d.quantityBox->text(), u"2"_s + point + u"5"_s);
        // Saving asked no questions and showed no messages.
        QVERIFY(dialogs.log.isEmpty());

        d.descriptionEdit->setPlainText(QString(300, u'k'));
        QCOMPARE(d.descriptionEdit->toPlainText().size(), 250);
        // F8 with a change asks; Cancel keeps the dialog open.
        dialogs.yesNoCancel.enqueue(Dialogs::Answer::Cancel);
        QTest::keyClick(&d, Qt::Key_F8);
        QVERIFY(d.isVisible());
        QCOMPARE(dialogs.lastText(), u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s);
        // F7 drops the change; F8 then closes without a question.
        QTest::keyClick(&d, Qt::Key_F7);
        QCOMPARE(d.descriptionEdit->toPlainText(), u"Aydinlatma hatti"_s);
        // The number of dialogs so far, to prove that the second F8 asks nothing.
        const qsizetype asked = dialogs.log.size();
        QTest::keyClick(&d, Qt::Key_F8);
        QVERIFY(!d.isVisible());
        QCOMPARE(dialogs.log.size(), asked);
        // Still one record: the dropped change was never saved.
        QCOMPARE(t.recordCount(), 1);
    }

    // Negative values are refused and the dialog stays open; No on closing
    // leaves the table as it was.
    void refusingAndClosing()
    {
        FakeDialogs dialogs;
        MemoryTable t = table();
        WorkLineDialog d(t, WorkLines::Mechanical, -1, PriceSettings{});
        d.show();
        // A negative weight is refused on save with a message naming the field, and nothing is
        // written.
        d.weightBox->setValue(-1);
        d.saveButton->click();
        QCOMPARE(dialogs.lastText(), u"Ağırlık\r\n\r\nsıfırdan küçük olamaz."_s);
        QCOMPARE(t.recordCount(), 0);
        // Answering No to the closing question closes the dialog without saving.
        dialogs.yesNoCancel.enqueue(Dialogs::Answer::No);
        d.exitButton->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(t.recordCount(), 0);
    }

    // The report's "M" and "E" targets: line n, counted from 1.
    void editByLineNumber()
    {
        pool::CalculationState state;
        state.create(QString());
        // A shared global table, cleared before and after so other tests see it empty.
        MemoryTable &lines = memoryTables().TBMEKANIK;
        lines.clear();
        QVERIFY(!offers::editWorkLine(state, WorkLines::Mechanical, 1));
        lines.appendRow({{u"TANIM"_s, u"Birinci"_s}});
        lines.appendRow({{u"TANIM"_s, u"İkinci"_s}});
        QString shown;
        // The timer fires once the modal dialog's event loop runs. It records the title and
        // description, then closes the dialog.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<WorkLineDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            shown = d->windowTitle() + u"|"_s + d->descriptionEdit->toPlainText();
            d->exitButton->click();
        });
        // Closed without a change: the line was not changed.
        QVERIFY(!offers::editWorkLine(state, WorkLines::Mechanical, 2));
        QCOMPARE(shown, u"Mekanik Donanım ve İşçilik (Düzelt)|İkinci"_s);
        // The table's cursor was left on the edited row, the second one, at zero-based index 1.
        QCOMPARE(lines.recNo(), 1);
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<WorkLineDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            d->descriptionEdit->setPlainText(u"İkinci, düzeltildi"_s);
            d->saveButton->click();
            d->exitButton->click();
        });
        // Returns true because the change was saved before the dialog closed.
        QVERIFY(offers::editWorkLine(state, WorkLines::Mechanical, 2));
        QCOMPARE(offers::lineItemAt(lines, 1).description, u"İkinci, düzeltildi"_s);
        QVERIFY(!offers::editWorkLine(state, WorkLines::Mechanical, 3));
        QVERIFY(!offers::editWorkLine(state, WorkLines::Mechanical, 0));
        lines.clear();
    }
};

QTEST_MAIN(TestWorkLineDialog)
#include "test_worklinedialog.moc"
