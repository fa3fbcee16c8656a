/*
 * Drives the unit conversion window TFBIRIMDONUSUM against tables that initTestCase writes once,
 * from the source tree's units.csv into a temporary folder. Each test then checks the window's
 * lists, combo boxes, value field and result rows after one kind of user action. Every test builds
 * its own window on that folder under a FakeDialogs object, whose log records the dialogs the
 * window opens. A test can therefore require either no dialog or exactly the error it expects.
 * Results are read from each row's UserRole + 1 data rather than from painted text, so the
 * comparisons do not depend on row layout.
 */
#include "foundation/numfmt.h"
#include "support/fakedialogs.h"
#include "units/ui/birimdonusum.h"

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

    // Collects the formatted value of every result row, in row order, from the item's UserRole + 1
    // data. When the window has no rows, as after a failed table load, the list is empty.
    static QStringList values(const TFBIRIMDONUSUM &w)
    {
        QStringList out;
        for (int i = 0; i < w.lbSonuc->count(); ++i)
            out << w.lbSonuc->item(i)->data(Qt::UserRole + 1).toString();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes comma as the decimal separator and point as the grouping separator for the whole
        // run. The expected value-field strings such as "1" and "1.234.567,5" then hold on any
        // machine locale.
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QString error;
        // The window reads brms*.dat tables from a folder, so they are generated here once from
        // the CSV under ORVAK_SOURCE_DIR. If generation fails, the whole case stops with the
        // writer's error text.
        QVERIFY2(units::writeUnitTables(qEnvironmentVariable("ORVAK_SOURCE_DIR") +
                                            QStringLiteral("/data/units/units.csv"),
                                        data.path(), &error),
                 qPrintable(error));
    }

    // A fresh window must open no dialog, select category row 0 with metre as source and show the
    // value 1. With that, row 1 of the 33 results shows 0,001, which is one metre converted to
    // that row's unit.
    void opensOnFirstCategory()
    {
        FakeDialogs fake;
        TFBIRIMDONUSUM w(nullptr, data.path());
        QVERIFY(fake.log.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Birim Dönüşümleri"));
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w.lbGrup->count(), 8);
        QCOMPARE(w.lbGrup->item(7)->text(), QStringLiteral("Basınç"));
        QCOMPARE(w.lbGrup->currentRow(), 0);
        QCOMPARE(w.ComboBox2->currentText(), QStringLiteral("Birime göre"));
        QVERIFY(w.cb->isChecked());
        QCOMPARE(w.ceVal->text(), QStringLiteral("1"));
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("metre"));
        QCOMPARE(w.lbSonuc->count(), 33);
        QCOMPARE(values(w).at(1), QStringLiteral("0,001"));
        QVERIFY(w.lblKaynak->text().startsWith(QStringLiteral("Dönüşüm katsayıları NITS")));
    }

    // Each setter below is followed directly by a check, with no explicit convert call, so the
    // results must come from the change notifications alone. Category numbers are one-based: list
    // row 5 is category 6, and row 7 is category 8.
    void convertsOnEveryChange()
    {
        FakeDialogs fake;
        TFBIRIMDONUSUM w(nullptr, data.path());
        w.lbGrup->setCurrentRow(5);
        QCOMPARE(w.currentCategory(), 6);
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("celsius"));
        w.ComboBox1->setCurrentIndex(1);                  // fahrenheit
        QTest::keyClicks(w.ceVal, QStringLiteral("100")); // appended to "1"
        QCOMPARE(w.ceVal->value(), 1100.0);
        // Setting the value replaces the 1100 typed above, giving three results. 100 °F is 37,777
        // 778 °C and 310,927 778 K, and the source row repeats the entered 100 unchanged.
        w.ceVal->setValue(100);
        QCOMPARE(values(w), (QStringList{"37,777 778", "100", "310,927 778"}));

        w.lbGrup->setCurrentRow(0);
        w.ComboBox1->setCurrentIndex(1); // kilometre
        w.ceVal->setValue(12);
        // 12 km in row 6's unit is 12 000 000. It is shown here in scientific form, with the
        // mantissa 1,200, a space, then E and the exponent 7.
        QCOMPARE(values(w).at(6), QStringLiteral("1,200 E7"));
        // After this change the same row spells the number out in space-separated groups of three,
        // while the value field still reads 12.
        w.cb->setChecked(false);
        QCOMPARE(values(w).at(6), QStringLiteral("12 000 000"));
        QCOMPARE(w.ceVal->text(), QStringLiteral("12"));
        // The value field groups with points and puts a comma before the decimals, unlike the
        // space grouping of the result rows.
        w.ceVal->setValue(1234567.5);
        QCOMPARE(w.ceVal->text(), QStringLiteral("1.234.567,5"));
    }

    // A digit or point typed while another control has the focus replaces the
    // value field's text.
    void typingGoesToValueField()
    {
        FakeDialogs fake;
        TFBIRIMDONUSUM w(nullptr, data.path());
        // The window has to be shown and exposed before focus changes and key clicks on its
        // children take effect.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.lbSonuc->setFocus();
        // Pressing 7 while the result list has focus replaces the whole "1" with "7", puts the
        // cursor after it and moves focus to the value field. Row 1 then reads 0,007.
        QTest::keyClick(w.lbSonuc, Qt::Key_7, Qt::NoModifier);
        QCOMPARE(w.ceVal->text(), QStringLiteral("7"));
        QCOMPARE(w.ceVal->cursorPosition(), 1);
        QCOMPARE(w.ceVal->value(), 7.0);
        QCOMPARE(values(w).at(1), QStringLiteral("0,007"));
        QVERIFY(w.ceVal->hasFocus());
        w.ComboBox2->setFocus();
        // The period key becomes the decimal separator set in initTestCase, so the field shows a
        // comma, and the focused combo box keeps index 0.
        QTest::keyClick(w.ComboBox2, Qt::Key_Period, Qt::NoModifier);
        QCOMPARE(w.ceVal->text(), QStringLiteral(","));
        QCOMPARE(w.ComboBox2->currentIndex(), 0);
        QTest::keyClick(w.lbGrup, Qt::Key_A, Qt::NoModifier); // other keys stay
        QCOMPARE(w.ceVal->text(), QStringLiteral(","));
    }

    // Switching to the second sort option reloads the lists in the new order but keeps category
    // row 7 and the selected unit bar. Bar is no longer at index 0, because din/santimetrekare now
    // comes first. Row 0's UserRole + 3 data holds that unit's symbol.
    void sortKeepsCategory()
    {
        FakeDialogs fake;
        TFBIRIMDONUSUM w(nullptr, data.path());
        w.lbGrup->setCurrentRow(7);
        w.ComboBox1->setCurrentIndex(0);
        w.ComboBox2->setCurrentIndex(1);
        QCOMPARE(w.currentCategory(), 8);
        QCOMPARE(w.lbGrup->currentRow(), 7);
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("bar"));
        QCOMPARE(w.ComboBox1->itemText(0), QStringLiteral("din/santimetrekare"));
        QCOMPARE(w.lbSonuc->item(0)->data(Qt::UserRole + 3).toString(), QStringLiteral("dyn/cm²"));
        QVERIFY(fake.log.isEmpty());
    }

    // An empty folder gives exactly one error dialog, naming brms1.dat. Afterwards every one of
    // the eight categories shows no units and no results.
    void missingTables()
    {
        FakeDialogs fake;
        QTemporaryDir empty;
        TFBIRIMDONUSUM w(nullptr, empty.path());
        QCOMPARE(fake.log.size(), 1);
        QCOMPARE(fake.log.first().kind, FakeDialogs::Kind::Error);
        QVERIFY(fake.lastText().startsWith(QStringLiteral("brms1.dat dosyası açılamadı.\r\n")));
        for (int row = 0; row < 8; ++row) {
            w.lbGrup->setCurrentRow(row);
            QCOMPARE(w.lbSonuc->count(), 0);
            QCOMPARE(w.ComboBox1->count(), 0);
        }
        // A failed sort change keeps the tables and the lists.
        TFBIRIMDONUSUM ok(nullptr, data.path());
        // Only brms1.dat is copied, so this window opens without a dialog. The sort change then
        // reports brms2.dat and leaves category row 2 as it was, with metreküp and 36 results.
        QFile::copy(data.filePath("brms1.dat"), empty.filePath("brms1.dat"));
        TFBIRIMDONUSUM half(nullptr, empty.path());
        half.lbGrup->setCurrentRow(2);
        half.ComboBox2->setCurrentIndex(1);
        QVERIFY(fake.lastText().startsWith(QStringLiteral("brms2.dat dosyası açılamadı.\r\n")));
        QCOMPARE(half.ComboBox1->currentText(), QStringLiteral("metreküp"));
        QCOMPARE(half.lbSonuc->count(), 36);

        // A file cut short is refused, not shown as far as it goes.
        QTemporaryDir cut;
        // The copy holds only the table's first 3000 bytes. The error text is compared whole, so
        // the reason on its second line is checked too, and category row 1 must list no units.
        QFile whole(data.filePath("brms1.dat"));
        QFile part(cut.filePath("brms1.dat"));
        QVERIFY(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
        QCOMPARE(part.write(whole.read(3000)), 3000);
        part.close();
        TFBIRIMDONUSUM shortFile(nullptr, cut.path());
        QCOMPARE(fake.lastText(), u"brms1.dat dosyası açılamadı.\r\ndosya eksik ya da bozuk"_s);
        shortFile.lbGrup->setCurrentRow(1);
        QCOMPARE(shortFile.ComboBox1->count(), 0);
    }

    // Colours of the result rows: source unit on teal, the first row on light
    // grey, the selected row on black.
    void rowColours()
    {
        FakeDialogs fake;
        TFBIRIMDONUSUM w(nullptr, data.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.lbGrup->setCurrentRow(7); // bar, sixth row, is the source
        // The viewport is grabbed again on each call, so a new selection is seen. The pixel
        // sampled lies 3 right and 2 down from the row's top-left corner, where the row background
        // shows.
        const auto colourAt = [&](int row) {
            const QRect r = w.lbSonuc->visualItemRect(w.lbSonuc->item(row));
            const QImage img = w.lbSonuc->viewport()->grab().toImage();
            return QColor(img.pixel(r.left() + 3, r.top() + 2));
        };
        QCOMPARE(colourAt(5), QColor(0, 128, 128));
        QCOMPARE(colourAt(0), QColor(0xEE, 0xEE, 0xEE));
        // A row that is not the first, not the source and not selected keeps a white background.
        QCOMPARE(colourAt(1), QColor(Qt::white));
        w.lbSonuc->setCurrentRow(1);
        QCOMPARE(colourAt(1), QColor(Qt::black));
    }

    // A second call with the same parent returns the same window, and that window is a child of
    // the given widget.
    void singleWindow()
    {
        FakeDialogs fake;
        QWidget main;
        TFBIRIMDONUSUM *a = unitConversionWindow(&main);
        QCOMPARE(unitConversionWindow(&main), a);
        QCOMPARE(a->parentWidget(), &main);
    }
};

QTEST_MAIN(TestUnitsWindow)
#include "test_units_window.moc"
