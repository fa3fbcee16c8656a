/*
 * Drives UnitConversionWindow through its public widgets, against tables built once from the
 * shipped CSV in initTestCase, with the comma as decimal and the point as group separator. Each
 * test makes its own FakeDialogs, which records the messages the window would show. It then opens
 * a window on the shared data directory, or on a directory with no table files or broken ones.
 * Values are read from the result rows' item data rather than from their painted text.
 */
#include "foundation/numfmt.h"
#include "support/fakedialogs.h"
#include "units/ui/unitconversionwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The conversion window's wiring: tables, categories, value field, sort
// choice, colours and the missing-file message.
class TestUnitsWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir data;

    // Collects each result row's value text, kept under Qt::UserRole + 1.
    static QStringList values(const UnitConversionWindow &w)
    {
        QStringList out;
        for (int i = 0; i < w.resultList->count(); ++i)
            out << w.resultList->item(i)->data(Qt::UserRole + 1).toString();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any window is made, so values format as in 1.234.567,5.
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QString error;
        QVERIFY2(units::writeUnitTables(qEnvironmentVariable("ORVAK_SOURCE_DIR") +
                                            u"/data/units/units.csv"_s,
                                        data.path(), &error),
                 qPrintable(error));
    }

    void opensOnFirstCategory()
    {
        FakeDialogs fake;
        UnitConversionWindow w(nullptr, data.path());
        // A window on good tables shows no message.
        QVERIFY(fake.log.isEmpty());
        QCOMPARE(w.windowTitle(), u"Birim Dönüşümleri"_s);
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w.categoryList->count(), 8);
        QCOMPARE(w.categoryList->item(7)->text(), u"Basınç"_s);
        QCOMPARE(w.categoryList->currentRow(), 0);
        QCOMPARE(w.resultOrder->currentText(), u"Birime göre"_s);
        QVERIFY(w.scientificBox->isChecked());
        QCOMPARE(w.valueEdit->text(), u"1"_s);
        QCOMPARE(w.fromUnit->currentText(), u"metre"_s);
        // The first category, with metre as source, lists its 33 units; row 1 holds 0,001 for one
        // metre.
        QCOMPARE(w.resultList->count(), 33);
        QCOMPARE(values(w).at(1), u"0,001"_s);
        QVERIFY(w.sourceNote->text().startsWith(u"Dönüşüm katsayıları NITS"_s));
    }

    void convertsOnEveryChange()
    {
        FakeDialogs fake;
        UnitConversionWindow w(nullptr, data.path());
        w.categoryList->setCurrentRow(5);
        // currentCategory is 1-based, one more than the list row.
        QCOMPARE(w.currentCategory(), 6);
        QCOMPARE(w.fromUnit->currentText(), u"celsius"_s);
        w.fromUnit->setCurrentIndex(1);                       // fahrenheit
        // keyClicks types after the existing "1", giving 1100, so setValue is used to set the
        // field exactly.
        QTest::keyClicks(w.valueEdit, u"100"_s); // appended to "1"
        QCOMPARE(w.valueEdit->value(), 1100.0);
        w.valueEdit->setValue(100);
        QCOMPARE(values(w), (QStringList{"37,777 778", "100", "310,927 778"}));

        w.categoryList->setCurrentRow(0);
        w.fromUnit->setCurrentIndex(1); // kilometre
        w.valueEdit->setValue(12);
        // 12 km is 1.2e7 of the unit on row 6, shown in E form. Unchecking scientific redraws it
        // in plain digits at once, without touching the value field.
        QCOMPARE(values(w).at(6), u"1,200 E7"_s);
        w.scientificBox->setChecked(false);
        QCOMPARE(values(w).at(6), u"12 000 000"_s);
        QCOMPARE(w.valueEdit->text(), u"12"_s);
        w.valueEdit->setValue(1234567.5);
        // setValue formats with the point as group separator and the comma as decimal.
        QCOMPARE(w.valueEdit->text(), u"1.234.567,5"_s);
    }

    // A digit or point typed while another control has the focus replaces the
    // value field's text.
    void typingGoesToValueField()
    {
        FakeDialogs fake;
        UnitConversionWindow w(nullptr, data.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resultList->setFocus();
        // A digit typed on the result list replaces the field's text, moves the focus there and
        // converts at once.
        QTest::keyClick(w.resultList, Qt::Key_7, Qt::NoModifier);
        QCOMPARE(w.valueEdit->text(), u"7"_s);
        QCOMPARE(w.valueEdit->cursorPosition(), 1);
        QCOMPARE(w.valueEdit->value(), 7.0);
        QCOMPARE(values(w).at(1), u"0,007"_s);
        QVERIFY(w.valueEdit->hasFocus());
        w.resultOrder->setFocus();
        // The point key gives the decimal comma and is not taken by the combo box, whose index
        // stays put.
        QTest::keyClick(w.resultOrder, Qt::Key_Period, Qt::NoModifier);
        QCOMPARE(w.valueEdit->text(), u","_s);
        QCOMPARE(w.resultOrder->currentIndex(), 0);
        // Letters are not redirected to the value field.
        QTest::keyClick(w.categoryList, Qt::Key_A, Qt::NoModifier); // other keys stay
        QCOMPARE(w.valueEdit->text(), u","_s);
    }

    void sortKeepsCategory()
    {
        FakeDialogs fake;
        UnitConversionWindow w(nullptr, data.path());
        // Category 8 with bar as source, then the switch to by-size order.
        w.categoryList->setCurrentRow(7);
        w.fromUnit->setCurrentIndex(0);
        w.resultOrder->setCurrentIndex(1);
        QCOMPARE(w.currentCategory(), 8);
        QCOMPARE(w.categoryList->currentRow(), 7);
        QCOMPARE(w.fromUnit->currentText(), u"bar"_s);
        // After the switch, bar is still the source though its index changed. The smallest unit
        // now comes first, with its short name under Qt::UserRole + 3.
        QCOMPARE(w.fromUnit->itemText(0), u"din/santimetrekare"_s);
        QCOMPARE(w.resultList->item(0)->data(Qt::UserRole + 3).toString(),
                 u"dyn/cm²"_s);
        QVERIFY(fake.log.isEmpty());
    }

    void missingTables()
    {
        FakeDialogs fake;
        QTemporaryDir empty;
        UnitConversionWindow w(nullptr, empty.path());
        // Exactly one error message for the failed read, and every category then has empty lists.
        QCOMPARE(fake.log.size(), 1);
        QCOMPARE(fake.log.first().kind, FakeDialogs::Kind::Error);
        QVERIFY(fake.lastText().startsWith(u"brms1.dat dosyası açılamadı.\r\n"_s));
        for (int row = 0; row < 8; ++row) {
            w.categoryList->setCurrentRow(row);
            QCOMPARE(w.resultList->count(), 0);
            QCOMPARE(w.fromUnit->count(), 0);
        }
        // A failed sort change keeps the tables and the lists.
        UnitConversionWindow ok(nullptr, data.path());
        // Only brms1.dat is copied, so the window opens by unit and fails only when the sort
        // change asks for brms2.dat.
        QFile::copy(data.filePath("brms1.dat"), empty.filePath("brms1.dat"));
        UnitConversionWindow half(nullptr, empty.path());
        half.categoryList->setCurrentRow(2);
        half.resultOrder->setCurrentIndex(1);
        QVERIFY(fake.lastText().startsWith(u"brms2.dat dosyası açılamadı.\r\n"_s));
        // The lists stay on category 3, with its default unit and its 36 units.
        QCOMPARE(half.fromUnit->currentText(), u"metreküp"_s);
        QCOMPARE(half.resultList->count(), 36);

        // A file cut short is refused, not shown as far as it goes.
        QTemporaryDir cut;
        QFile whole(data.filePath("brms1.dat"));
        QFile part(cut.filePath("brms1.dat"));
        QVERIFY(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
        // 3000 bytes, fewer than the full table, give the corrupt-file message and no units.
        QCOMPARE(part.write(whole.read(3000)), 3000);
        part.close();
        UnitConversionWindow shortFile(nullptr, cut.path());
        QCOMPARE(fake.lastText(), u"brms1.dat dosyası açılamadı.\r\ndosya eksik ya da bozuk"_s);
        shortFile.categoryList->setCurrentRow(1);
        QCOMPARE(shortFile.fromUnit->count(), 0);
    }

    // Colours of the result rows: source unit on teal, the first row on light
    // grey, the selected row on black.
    void rowColours()
    {
        FakeDialogs fake;
        UnitConversionWindow w(nullptr, data.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.categoryList->setCurrentRow(7); // bar, sixth row, is the source
        const auto colourAt = [&](int row) {
            const QRect r = w.resultList->visualItemRect(w.resultList->item(row));
            const QImage img = w.resultList->viewport()->grab().toImage();
            // Samples a pixel just inside the row's top-left corner, away from the text.
            return QColor(img.pixel(r.left() + 3, r.top() + 2));
        };
        QCOMPARE(colourAt(5), QColor(0, 128, 128));
        QCOMPARE(colourAt(0), QColor(0xEE, 0xEE, 0xEE));
        QCOMPARE(colourAt(1), QColor(Qt::white));
        w.resultList->setCurrentRow(1);
        // Selecting row 1 paints it black.
        QCOMPARE(colourAt(1), QColor(Qt::black));
    }

    void singleWindow()
    {
        FakeDialogs fake;
        QWidget main;
        UnitConversionWindow *a = unitConversionWindow(&main);
        // A second call for the same parent returns the same window, parented to it.
        QCOMPARE(unitConversionWindow(&main), a);
        QCOMPARE(a->parentWidget(), &main);
    }
};

QTEST_MAIN(TestUnitsWindow)
#include "test_unitconversionwindow.moc"
