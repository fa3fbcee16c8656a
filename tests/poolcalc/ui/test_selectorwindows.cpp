/*
 * Tests the selector windows that list candidate products (general, pump, filter and heater) from
 * a Selector::Request: how a request is shown, re-sorted, chosen from or cancelled, how the pump
 * window draws curves, and how product and group pages appear. initTestCase must run first: it
 * fills a catalogue fixture with one subgroup and two products, stores the subgroup id in m_group
 * and points the application state at the fixture. The small helpers read back headers, combo
 * items, shown codes, the selection and the sort-arrow column, so each test compares plain lists.
 * Modal tests queue their user actions with whenShown before calling exec().
 */
#include "support/fakedialogs.h"

#include "../../catalogue/cataloguefixture.h"
#include "catalogue/pages.h"
#include "widgets/htmlwindow.h"
#include "widgets/htmlviewer.h"
#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "poolcalc/selection.h"
#include "poolcalc/ui/groupchooserdialog.h"
#include "poolcalc/ui/pumpcurvechart.h"
#include "poolcalc/ui/filterselectorwindow.h"
#include "poolcalc/ui/generalselectorwindow.h"
#include "poolcalc/ui/heaterselectorwindow.h"
#include "poolcalc/ui/pumpselectorwindow.h"
#include "poolcalc/ui/windowselector.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// Reads every header label by column index, so a comparison also catches a wrong column count.
QStringList headerTexts(QTreeWidget *list)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->headerItem()->text(c);
    return out;
}

// Collects the sort combo's items in order, to compare against the request's sortItems.
QStringList comboTexts(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The codes of the list in shown order.
QStringList shownCodes(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Returns an empty string when nothing is selected, so a comparison against a code fails instead
// of dereferencing an empty list.
QString selectedCode(QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text(0);
}

// The column that shows a sort arrow, -1 for none; fails on two.
int arrowColumn(QTreeWidget *list)
{
    int found = -1;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (!list->headerItem()->icon(c).isNull()) {
            // A second column with an icon returns -2, which matches no expected index (those are
            // -1 or higher), so the comparison fails.
            if (found >= 0)
                return -2;
            found = c;
        }
    }
    return found;
}

// Three pumps whose columns order them differently: by code A, B, C; by head
// C, A, B; by excess A, B, C (as text the flow cells would give C, B, A); by
// cost A, C, B. Given in the order C, A, B.
Selector::Request threePumps(const QString &current)
{
    // Worked orders: sortKey 6 is the 1-based "Maliyet" column, and costs 300, 0 and 400 give A-1,
    // C-3, B-2. A-1's "SOR" cell sorts as 0. The excess values 50, 10 and 33.3 give A-1, B-2, C-3,
    // although the text cells "12,000", "20,000" and "40,000" would give C-3, B-2, A-1.
    Selector::Request r;
    r.kind = Selector::Kind::Pump;
    r.caption = "Pompa Seçimi";
    r.columns = QStringList{"Kod", "Pompa", "mSS", "m³/saat", "Adet", "Maliyet"};
    r.sortItems = r.columns;
    r.rows = {{"C-3", "POMPA 3", "8", "12,000 (+ % 50)", "3", "300,00"},
              {"A-1", "POMPA 1", "10", "40,000 (+ % 10)", "1", "SOR"},
              {"B-2", "POMPA 2", "12", "20,000 (+ % 33)", "2", "400,00"}};
    r.codes = {"C-3", "A-1", "B-2"};
    r.groupIds = {1, 1, 1};
    r.sortValues = {{"C-3", "POMPA 3", 8.0, 50.0, 3.0, 300.0},
                    {"A-1", "POMPA 1", 10.0, 10.0, 1.0, 0.0},
                    {"B-2", "POMPA 2", 12.0, 33.3, 2.0, 400.0}};
    r.numericColumns = {false, false, true, true, true, true};
    r.sortKey = 6;
    r.requiredFlow = 30;
    // indexOf gives -1 for a code that is not listed (such as "X" or ""), which leaves the request
    // with no current row.
    r.currentRow = int(r.codes.indexOf(current));
    return r;
}

// Runs `action` on the modal window as soon as it shows.
void whenShown(std::function<void(QWidget *)> action)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal exec() that
    // follows. A failing QVERIFY returns only from this lambda, and the test then fails on the
    // result it checks.
    QTimer::singleShot(0, [action] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        action(w);
    });
}

} // namespace

// Each slot builds its own window. The data-driven slots share the fixture and group id prepared
// in initTestCase.
class TestSelectorWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requestShown_data();
    void requestShown();
    void coreRequestShown();
    void windowLayouts_data();
    void windowLayouts();
    void sortingKeepsSelection();
    void pumpCurveOfSelection();
    void systemCurveInTheChart();
    void chooseOrCancel_data();
    void chooseOrCancel();
    void productAndGroupPages();
    void groupChooser_data();
    void groupChooser();

private:
    CatalogueFixture m_data;
    // The subgroup id from initTestCase. Requests use it as their rows' group, so the group button
    // can find the group page.
    int m_group = 0;
};

void TestSelectorWindows::initTestCase()
{
    // Comma as the decimal separator, which the expected texts such as "12,500" and "11,6 mSS"
    // assume.
    num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
    QVERIFY(m_data.isValid());
    // Parent 0 makes a top-level group. The returned id becomes the parent of the subgroup that
    // both products are linked to.
    const int top = m_data.group(0, "01", "POMPALAR");
    m_group = m_data.group(top, "0101", "Sirkülasyon Pompaları");
    // P1 has a second price. productAndGroupPages expects that one (170) on the page when export
    // prices are used, not 150.
    m_data.product("P1", "MAVİ POMPA 2 HP", {{"FIYAT", 150.0}, {"FIYATENG", 170.0}});
    m_data.product("P2", "YEŞİL POMPA", {{"FIYAT", 250.0}});
    m_data.link("P1", m_group);
    m_data.link("P2", m_group);
    // Catalogue pages are read from the fixture's folder, in the first catalogue language.
    appState().dataFolder = m_data.dataFolder();
    appState().catalogueLanguage = 0;
}

void TestSelectorWindows::requestShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("windowClass");

    // The class names include the namespace, so each row checks that createWindow picked the
    // subclass for the request's kind.
    QTest::newRow("general") << int(Selector::Kind::General) << "pool::GeneralSelectorWindow";
    QTest::newRow("pump") << int(Selector::Kind::Pump) << "pool::PumpSelectorWindow";
    QTest::newRow("filter") << int(Selector::Kind::Filter) << "pool::FilterSelectorWindow";
    QTest::newRow("heater") << int(Selector::Kind::Heater) << "pool::HeaterSelectorWindow";
}

void TestSelectorWindows::requestShown()
{
    QFETCH(int, kind);
    QFETCH(QString, windowClass);

    Selector::Request r = threePumps("A-1");
    r.kind = Selector::Kind(kind);
    r.caption = "Kuvars Kumu seçiniz";
    // The sort items are renamed apart from the headers, to show that the combo takes the
    // request's items rather than copying the columns.
    r.sortItems[2] = "Basma";
    const auto w = WindowSelector::createWindow(r, nullptr);
    QCOMPARE(w->metaObject()->className(), windowClass);
    QCOMPARE(w->windowTitle(), r.caption);
    QCOMPARE(headerTexts(w->list), r.columns);
    QCOMPARE(comboTexts(w->sortList), r.sortItems);
    // Index 5 because sortKey is 1-based: key 6 is the sixth column.
    QCOMPARE(w->sortList->currentIndex(), 5);
    // Rows as the request formatted them, sorted by its key, numbers right-aligned.
    QCOMPARE(shownCodes(w->list), (QStringList{"A-1", "C-3", "B-2"}));
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *item = w->list->topLevelItem(i);
        // shownRows maps each shown position back to its row in the request, so every cell is
        // compared with the request's own text.
        const QStringList &cells = r.rows.at(w->shownRows().at(i));
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(item->text(c), cells.at(c));
            QCOMPARE(bool(item->textAlignment(c) & Qt::AlignRight), r.numericColumns.at(c));
        }
    }
    QCOMPARE(selectedCode(w->list), u"A-1"_s);
    QVERIFY(w->chooseButton->isEnabled());
    QVERIFY(w->groupButton->isEnabled());
}

// The pump request the calculation builds, as the window shows and re-sorts it.
void TestSelectorWindows::coreRequestShown()
{
    // pumpRequest is given a required flow of 30. P1's 3 × 12.5 = 37.5 is 25 % over it, and P2's
    // 32 is about 7 % over. A cost of 0 shows as "SOR".
    PumpCandidate p1;
    p1.code = "P1";
    p1.description = "MAVİ POMPA";
    p1.groupId = m_group;
    p1.head = 9;
    p1.flow = 12.5;
    p1.count = 3;
    p1.cost = 1234.5;
    PumpCandidate p2 = p1;
    p2.code = "P2";
    p2.description = "YEŞİL POMPA";
    p2.flow = 32;
    p2.count = 1;
    p2.cost = 0;
    const auto w = WindowSelector::createWindow(pumpRequest({p1, p2}, 30, "P1"), nullptr);
    // An empty page builder keeps the test independent of catalogue pages.
    w->setProductPageBuilder([](const QString &) { return QStringList(); });
    // P2 comes first by cost (0 before 1234.5).
    QCOMPARE(shownCodes(w->list), (QStringList{"P2", "P1"}));
    QCOMPARE(w->list->topLevelItem(1)->text(3), u"12,500 (+ % 25)"_s);
    QCOMPARE(w->list->topLevelItem(0)->text(5), u"SOR"_s);
    QCOMPARE(selectedCode(w->list), u"P1"_s);
    // The flow column sorts by the excess (7 % before 25 %), not by its text.
    w->columnClicked(3);
    QCOMPARE(shownCodes(w->list), (QStringList{"P2", "P1"}));
    // A second click on the same column reverses the order, and the selection stays on P1.
    w->columnClicked(3);
    QCOMPARE(shownCodes(w->list), (QStringList{"P1", "P2"}));
    QCOMPARE(selectedCode(w->list), u"P1"_s);
}

void TestSelectorWindows::windowLayouts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("sortItems");
    QTest::addColumn<int>("sortKey");

    // The last number is the default 1-based sort key. For the heater it is 5, "Toplam Kapasite".
    // The filter and heater combos word their items differently from the headers.
    QTest::newRow("general") << 0 << "Genel Seçim" << QStringList{"Kod", "Eleman", "Fiyat"}
                             << QStringList{"Kod", "Eleman", "Fiyat"} << 3;
    QTest::newRow("pump") << 1 << "Pompa Seçimi"
                          << QStringList{"Kod", "Pompa", "mSS", "m³/saat", "Adet", "Maliyet"}
                          << QStringList{"Kod", "Pompa", "mSS", "m³/saat", "Adet", "Maliyet"} << 6;
    QTest::newRow("filter") << 2 << "Filtre Seçimi"
                            << QStringList{"Kod",  "Filtre",    "Flt. Alanı",
                                           "Adet", "Flt. Hızı", "Maliyet"}
                            << QStringList{"Kod",  "Filtre",          "Filtrasyon Alanı",
                                           "Adet", "Filtrasyon Hzıı", "Maliyet"}
                            << 6;
    QTest::newRow("heater") << 3 << "Isıtıcı Seçimi"
                            << QStringList{"Kod",  "Isıtıcı",         "Kapasite",
                                           "Adet", "Toplam Kapasite", "Maliyet"}
                            << QStringList{"Kod",  "Isıtıcı",        "Kapasite",
                                           "Adet", "Topam Kapasite", "Maliyet"}
                            << 5;
}

void TestSelectorWindows::windowLayouts()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, sortItems);
    QFETCH(int, sortKey);

    // The windows are built without a request, so this checks the layout each subclass sets up by
    // default.
    std::unique_ptr<SelectorWindow> w;
    switch (kind) {
    case 0:
        w = std::make_unique<GeneralSelectorWindow>();
        break;
    case 1:
        w = std::make_unique<PumpSelectorWindow>();
        break;
    case 2:
        w = std::make_unique<FilterSelectorWindow>();
        break;
    default:
        w = std::make_unique<HeaterSelectorWindow>();
        break;
    }
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(headerTexts(w->list), columns);
    QCOMPARE(comboTexts(w->sortList), sortItems);
    // "Sıralama" names the column the list is sorted by (the heater's total
    // capacity, not its last item "Maliyet").
    QCOMPARE(w->sortList->currentIndex(), sortKey - 1);
    QCOMPARE(w->sortKey(), sortKey);
    QCOMPARE(arrowColumn(w->list), sortKey - 1);
    QCOMPARE(w->sortLabel->text(), u"Sıralama "_s);
    QCOMPARE(w->groupButton->text(), u"Seçili Ürünün &Grubu"_s);
    QCOMPARE(w->chooseButton->text(), u"&SEÇ"_s);
    QCOMPARE(w->cancelButton->text(), u"&Vazgeç"_s);
    // Nothing listed: nothing to choose.
    QVERIFY(!w->chooseButton->isEnabled());
    QVERIFY(!w->groupButton->isEnabled());

    // The window sits 10 px right of and 50 px below the screen's free area, 20 px narrower and
    // 130 px shorter than it, but never smaller than 700 × 500. A 1920 × 1040 area gives 1900 ×
    // 910.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(w->geometry().topLeft(), area.topLeft() + QPoint(10, 50));
    QCOMPARE(w->width(), std::max(700, area.width() - 20));
    QCOMPARE(w->height(), std::max(500, area.height() - 130));
}

void TestSelectorWindows::sortingKeepsSelection()
{
    PumpSelectorWindow w;
    // The pane should show "<p>B-2</p>" after every step, which proves the page is not rebuilt for
    // another product.
    w.setProductPageBuilder([](const QString &code) { return QStringList{"<p>" + code + "</p>"}; });
    w.setRequest(threePumps("B-2"));
    // Sorted by cost, the current product selected.
    QCOMPARE(shownCodes(w.list), (QStringList{"A-1", "C-3", "B-2"}));
    QCOMPARE(selectedCode(w.list), u"B-2"_s);
    QVERIFY(w.chooseButton->isEnabled());

    // key is signed: the absolute value is the 1-based column, and a minus sign means descending.
    struct Step {
        std::function<void()> act;
        int key;
        QStringList order;
    };
    QHeaderView *header = w.list->header();
    auto click = [header](int column) {
        // Emitting the header signal directly acts like a header click without the window being
        // shown.
        return [header, column] { Q_EMIT header->sectionClicked(column); };
    };
    // activated is the combo signal for a user's pick, here item 0, the code column.
    auto pick = [&w](int item) { return [&w, item] { Q_EMIT w.sortList->activated(item); }; };
    // Worked orders: excess 10 < 33.3 < 50 gives A, B, C; head 8 < 10 < 12 gives C, A, B;
    // descriptions "POMPA 1..3" give A, B, C.
    const QList<Step> steps{
        {click(5), -6, {"B-2", "C-3", "A-1"}}, // the key column again: descending
        {click(5), 6, {"A-1", "C-3", "B-2"}},  // and back
        {click(3), 4, {"A-1", "B-2", "C-3"}},  // another column: ascending; flow by excess
        {click(2), 3, {"C-3", "A-1", "B-2"}},
        {pick(0), 1, {"A-1", "B-2", "C-3"}}, // the list does what a click does
        {pick(0), -1, {"C-3", "B-2", "A-1"}},
        {click(1), 2, {"A-1", "B-2", "C-3"}}, // descriptions as text
    };
    // The arrow of an ascending key, to tell the two arrows apart.
    auto arrow = [&w](int column) {
        return w.list->headerItem()->icon(column).pixmap(12, 12).toImage();
    };
    // The ascending arrow of key 6 is captured before any step, so later arrows can be told apart
    // by their pixels.
    const QImage ascending = arrow(5);
    for (const Step &s : steps) {
        s.act();
        QCOMPARE(w.sortKey(), s.key);
        QCOMPARE(shownCodes(w.list), s.order);
        // Exactly one column carries the arrow, and it is the sort key's column.
        QCOMPARE(arrowColumn(w.list), std::abs(s.key) - 1);
        QCOMPARE(arrow(std::abs(s.key) - 1) == ascending, s.key > 0);
        QCOMPARE(w.sortList->currentIndex(), std::abs(s.key) - 1);
        QCOMPARE(selectedCode(w.list), u"B-2"_s);
        QCOMPARE(w.pagePane->lines(), QStringList{"<p>B-2</p>"});
    }
}

void TestSelectorWindows::pumpCurveOfSelection()
{
    PumpSelectorWindow w;
    w.setProductPageBuilder([](const QString &code) { return QStringList{"<p>" + code + "</p>"}; });
    QStringList asked;
    w.setCurveSource([&asked](const QString &code) {
        asked << code;
        if (code == "B-2")
            return u"6|10|14\r\n30|22|10"_s;
        if (code == "A-1")
            return u"4|8|12\r\n60|45|20"_s;
        return QString();
    });
    w.setRequest(threePumps("B-2"));
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The selected pump's curve, with the duty point at the head of its row.
    PumpCurveChart *chart = w.chart();
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->curve().size(), 3);
    QVERIFY(chart->duty().has_value());
    QCOMPARE(chart->duty()->head, 12.0);
    QCOMPARE(chart->duty()->flow, 16.0);
    QCOMPARE(chart->legend(),
             QStringList({"B-2 POMPA 2", "Çalışma noktası: 12 mSS, 16 m³/saat"}));
    // Both axes must reach the largest curve values: flow 30 and head 14.
    QVERIFY(chart->flowAxis().top >= 30);
    QVERIFY(chart->headAxis().top >= 14);

    // The duty point is drawn where the scales put it.
    const QImage image = chart->grab().toImage();
    // The grabbed image is in device pixels, so the logical point is scaled by the pixel ratio
    // before sampling the duty marker's colour.
    const QPoint at = chart->pointAt(*chart->duty()).toPoint() * image.devicePixelRatio();
    QCOMPARE(image.pixelColor(at), QColor(192, 0, 0));
    QVERIFY(image.pixelColor(chart->pointAt({12, 16}).toPoint() + QPoint(0, -30)) != QColor(192, 0, 0));

    // Another row shows its own pump; a pump without a curve clears it.
    w.list->setCurrentItem(w.list->topLevelItem(0));
    QCOMPARE(chart->legend().value(0), u"A-1 POMPA 1"_s);
    QCOMPARE(chart->duty()->head, 10.0);
    // The source returns an empty string for C-3, which must clear the curve and the legend.
    w.list->setCurrentItem(w.list->topLevelItem(1)); // C-3
    QVERIFY(chart->curve().isEmpty());
    QVERIFY(chart->legend().isEmpty());
    // The curve source is asked once per newly selected pump, in selection order.
    QCOMPARE(asked, (QStringList{"B-2", "A-1", "C-3"}));
}

// The plant's system curve H = 3 + 0.25 Q as two pumps in parallel see it
// (3 + 0.5 q per pump) meets the densified curve of B-2 between (16, 12) and
// (19, 11): 12 − (q − 16) / 3 = 3 + 0.5 q gives q = 17.2, H = 11.6.
void TestSelectorWindows::systemCurveInTheChart()
{
    PumpSelectorWindow w;
    w.setProductPageBuilder([](const QString &code) { return QStringList{"<p>" + code + "</p>"}; });
    w.setCurveSource([](const QString &code) {
        // All other pumps get heads of at most 2, below the system curve's 3 at zero flow.
        return code == "B-2" ? u"6|10|14\r\n30|22|10"_s : u"1|2\r\n10|5"_s;
    });
    Selector::Request r = threePumps("B-2");
    // Thirteen points, Q = 0 to 120 in steps of 10, with H = 3 + 0.25 Q.
    for (int q = 0; q <= 120; q += 10)
        r.systemCurve.append(QPointF(q, 3 + 0.25 * q));
    w.setRequest(r);
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    PumpCurveChart *chart = w.chart();
    QCOMPARE(chart->systemCurve().size(), 13);
    // B-2's count cell is "2", so the chart halves the flow: point 2 (Q = 20) becomes flow 10 at
    // head 3 + 0.25 × 20 = 8.
    QCOMPARE(chart->systemCurve().at(2).flow, 10.0); // 20 m³/h shared by two pumps
    QCOMPARE(chart->systemCurve().at(2).head, 8.0);
    QVERIFY(chart->meeting().has_value());
    QVERIFY(std::fabs(chart->meeting()->flow - 17.2) < 1e-9);
    QVERIFY(std::fabs(chart->meeting()->head - 11.6) < 1e-9);
    QCOMPARE(chart->legend().mid(2),
             QStringList({"Sistem eğrisi (2 pompa paralel, pompa başına debi)",
                          "Sistemde çalışma noktası: 11,6 mSS, 17,2 m³/saat"}));
    const QImage image = chart->grab().toImage();
    const QPoint at = chart->pointAt(*chart->meeting()).toPoint() * image.devicePixelRatio();
    // The system meeting point has its own colour, apart from the red duty marker.
    QCOMPARE(image.pixelColor(at), QColor(0, 128, 64));

    // Three pumps of C-3 (at most 2 mSS) stay below the system's 3 mSS and
    // more: no meeting point, said in the legend.
    w.list->setCurrentItem(w.list->topLevelItem(1));
    QCOMPARE(chart->legend().value(0), u"C-3 POMPA 3"_s);
    QVERIFY(!chart->meeting().has_value());
    QCOMPARE(chart->legend().last(), u"Pompa eğrisi sistem eğrisini kesmiyor"_s);
}

void TestSelectorWindows::chooseOrCancel_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("chosen"); // empty: none

    // "unknown current product" gives currentRow -1. Enter then chooses the first shown row, A-1
    // in cost order.
    QTest::newRow("Enter on the current product") << "C-3"
                                                  << "enter"
                                                  << "C-3";
    QTest::newRow("SEÇ after a click") << "C-3"
                                       << "click B-2, SEÇ"
                                       << "B-2";
    QTest::newRow("double click") << ""
                                  << "double click C-3"
                                  << "C-3";
    QTest::newRow("unknown current product: first row") << "X"
                                                        << "enter"
                                                        << "A-1";
    QTest::newRow("Vazgeç") << "C-3"
                            << "Vazgeç"
                            << "";
    QTest::newRow("Escape") << "C-3"
                            << "escape"
                            << "";
}

void TestSelectorWindows::chooseOrCancel()
{
    QFETCH(QString, current);
    QFETCH(QString, how);
    QFETCH(QString, chosen);

    const Selector::Request request = threePumps(current);
    PumpSelectorWindow w;
    w.setProductPageBuilder([](const QString &) { return QStringList(); });
    w.setRequest(request);
    auto itemOf = [&w](const QString &code) {
        return w.list->findItems(code, Qt::MatchExactly, 0).value(0);
    };
    whenShown([&](QWidget *shown) {
        QCOMPARE(shown, &w);
        QTreeWidget *list = w.list;
        if (how == "enter") {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == "click B-2, SEÇ") {
            const QRect r = list->visualItemRect(itemOf("B-2"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseClick(w.chooseButton, Qt::LeftButton);
        } else if (how == "double click C-3") {
            const QRect r = list->visualItemRect(itemOf("C-3"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            // A click before the double click follows the event order of a real double click,
            // selecting the row first.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        } else if (how == "Vazgeç") {
            QTest::mouseClick(w.cancelButton, Qt::LeftButton);
        } else {
            QTest::keyClick(list, Qt::Key_Escape);
        }
        if (w.isVisible())
            w.reject(); // never leave the loop running
    });
    // exec() runs the modal loop in which the queued whenShown action plays the user's part.
    const int result = w.exec();

    if (chosen.isEmpty()) {
        QCOMPARE(result, int(QDialog::Rejected));
        // chosenRow stays empty when the window is rejected.
        QVERIFY(!w.chosenRow());
    } else {
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(w.chosenRow());
        // chosenRow indexes the request's rows, not the shown order, so it is looked up in
        // request.codes.
        QCOMPARE(request.codes.at(*w.chosenRow()), chosen);
    }
}

void TestSelectorWindows::productAndGroupPages()
{
    Selector::Request r;
    r.columns = QStringList{"Kod", "Eleman", "Fiyat"};
    // The rows are given P2 first. Sorting by price (key 3, 170 < 250) shows P1 first, while
    // currentRow 0 still selects P2.
    r.rows = {{"P2", "YEŞİL POMPA", "250,00"}, {"P1", "MAVİ POMPA 2 HP", "170,00"}};
    r.codes = {"P2", "P1"};
    r.groupIds = {m_group, m_group};
    r.sortValues = {{"P2", "YEŞİL POMPA", 250.0}, {"P1", "MAVİ POMPA 2 HP", 170.0}};
    r.sortKey = 3;
    r.currentRow = 0;
    // Export prices show on the product page when they are used.
    r.exportPrices = true;
    GeneralSelectorWindow w;
    w.setCatalogueSource(&m_data.source());
    w.setRequest(r);
    QCOMPARE(shownCodes(w.list), (QStringList{"P1", "P2"}));
    QVERIFY(w.pagePane->toPlainText().contains("YEŞİL POMPA"));

    // Item 0 is P1, and selecting it rebuilds the page from the catalogue.
    w.list->setCurrentItem(w.list->topLevelItem(0));
    QVERIFY(w.pagePane->toPlainText().contains("MAVİ POMPA"));
    // With exportPrices set, P1's page shows its second price, 170, and not its base price, 150.
    QVERIFY(w.pagePane->toPlainText().contains("170"));
    QVERIFY(!w.pagePane->toPlainText().contains("150"));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The group button opens an HtmlWindow child showing the selected product's group page, which
    // lists that group's products.
    QTest::mouseClick(w.groupButton, Qt::LeftButton);
    auto *form = w.findChild<HtmlWindow *>();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), catalogue::kGroupPageCaption);
    const QString page = form->viewer->toPlainText();
    QVERIFY(page.contains("Sirkülasyon Pompaları"));
    QVERIFY(page.contains("YEŞİL POMPA"));
    form->close();
}

void TestSelectorWindows::groupChooser_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("chosen"); // -1: none

    // current is the preselected entry. -1 preselects nothing, so TAMAM cannot accept and the
    // reject in the action ends the dialog.
    QTest::newRow("TAMAM keeps the current entry") << 1 << "TAMAM" << 1;
    QTest::newRow("double click accepts") << 0 << "double click 2" << 2;
    QTest::newRow("Vazgeç") << 1 << "Vazgeç" << -1;
    QTest::newRow("nothing selected, TAMAM does nothing") << -1 << "TAMAM" << -1;
}

void TestSelectorWindows::groupChooser()
{
    QFETCH(int, current);
    QFETCH(QString, how);
    QFETCH(int, chosen);

    whenShown([how](QWidget *shown) {
        auto *w = qobject_cast<GroupChooserDialog *>(shown);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), u"Grup Seç"_s);
        QCOMPARE(w->okButton->text(), u"&TAMAM"_s);
        if (how == "TAMAM") {
            QTest::mouseClick(w->okButton, Qt::LeftButton);
        } else if (how == "double click 2") {
            QListWidget *list = w->groupList;
            const QRect r = list->visualItemRect(list->item(2));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            QTest::mouseClick(w->cancelButton, Qt::LeftButton);
        }
        if (w->isVisible())
            w->reject();
    });
    // choose runs the dialog modally and returns the chosen index, or no value when it is
    // cancelled.
    const std::optional<int> result =
        GroupChooserDialog::choose({"Pompalar", "Filtreler", "Kullanıcı grubu"}, current);
    // value_or(-1) maps "no choice" to the data column's -1.
    QCOMPARE(result.value_or(-1), chosen);
}

QTEST_MAIN(TestSelectorWindows)
#include "test_selectorwindows.moc"
