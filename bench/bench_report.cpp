// Offer report speed: one full build of the five documents for a calculation
// with every fixed slot chosen, ten added items, forty mechanical and
// electrical lines and three disinfection alternatives, on a small catalogue
// holding every product; then the five documents loaded into the program's
// viewers on five tabs until the visible tab has painted (offscreen), with its
// floor: plain QTextBrowsers' own setHtml of the same texts. Run on request:
// build the `benchmarks` target, then ./bench_report. Prints the median of
// several runs (goals: build under 10 ms, loaded and painted under 60 ms).

#include "catalogue/cataloguesource.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "offers/report.h"
#include "poolcalc/calculationstate.h"
#include "support/fakedialogs.h"

#include "widgets/htmlviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace
{

// Codes of the eight top groups; fill also picks slot groups from this list.
const char *const kGroups[] = {"01", "02", "03", "04", "05", "06", "07", "08"};

// Builds eight top groups, each with sub groups 01 to 03 coded after it (e.g. "0101" to "0103"
// under "01"), and 120 products U0000 to U0119; only the commit decides the result.
bool generate(const QString &data, QString *error)
{
    if (!store::createCatalogueFiles(data, error))
        return false;
    CatalogueStore writer;
    if (!writer.connect(data) || !writer.beginTransaction())
        return false;
    int parent = 0;
    for (const char *g : kGroups) {
        // insertRow's result becomes the parent id of the three sub groups that follow.
        parent = int(writer.insertRow(
            "GRUPLAR", {{"PARENTID", 0}, {"KOD", g}, {"TANIM", QString("GRUP %1").arg(g)}}, error));
        for (int s = 1; s <= 3; ++s)
            writer.insertRow("GRUPLAR",
                             {{"PARENTID", parent},
                              {"KOD", QString("%1%2").arg(g).arg(s, 2, 10, QChar('0'))},
                              {"TANIM", QString("ALT GRUP %1-%2").arg(g).arg(s)}},
                             error);
    }
    for (int p = 0; p < 120; ++p)
        writer.insertRow("URUNLER",
                         {{"KOD", QString("U%1").arg(p, 4, 10, QChar('0'))},
                          {"TANIM", QString("Ürün %1 paslanmaz çelik").arg(p)},
                          {"FIYAT", 10 + p}},
                         error);
    return writer.commit();
}

void fill(pool::CalculationState &c)
{
    c.create(QString());
    c.setSelectionLines({"RAPOR_FILTRE=02", "RAPOR_POMPA=01", "RAPOR_DEZSIS=03"});
    auto params = c.params();
    params.mainPool = {pool::Rectangle, 10, 20, 1.5, 200, 300, 60};
    c.setPoolParameters(params);
    for (int slot = 0; slot < EquipmentSlot::kFixedSlotCount; ++slot) {
        EquipmentSlot s = c.equipment().at(slot);
        s.productCode = QString("U%1").arg(slot, 4, 10, QChar('0'));
        // Slot 0 takes group 01, slot 1 group 02, slots 22 to 41 group 03, and the rest 04 to 08
        // by slot % 5; slot 5, for example, takes kGroups[3], "04".
        const char *group = slot == 0                    ? "01"
                            : slot == 1                  ? "02"
                            : (slot >= 22 && slot <= 41) ? "03"
                                                         : kGroups[3 + slot % 5];
        // The sub group is 1 + slot % 3, so slot 5 gets "0403", a code the catalogue holds.
        s.groupCode = QString("%1%2").arg(group).arg(1 + slot % 3, 2, 10, QChar('0'));
        s.quantity = 1 + slot % 4;
        s.unitPrice = 12.5 + slot;
        s.vatRate = 18;
        // Only slot 1 gets a parameter, 900.
        s.parameter = slot == 1 ? 900 : 0;
        c.setSlot(slot, s);
    }
    // Ten finder items, U0103 to U0112, in sub group 0701, which the catalogue holds.
    for (int i = 0; i < 10; ++i) {
        EquipmentSlot s;
        s.kind = EquipmentSlot::kFinderItem;
        s.productCode = QString("U%1").arg(103 + i, 4, 10, QChar('0'));
        s.groupCode = "0701";
        s.quantity = 2;
        s.unit = "Adet";
        s.unitPrice = 40;
        s.vatRate = 18;
        c.appendItem(s);
    }
    c.setList("cbDSB2", 1);
    c.setList("cbDSB3", 0);
    // Slots 25 and 26, that is 21 + 4 and 21 + 5, lose their products.
    for (int k = 4; k <= 5; ++k) { // three alternatives: options 1..3
        EquipmentSlot s = c.equipment().at(21 + k);
        s.clearProduct();
        c.setSlot(21 + k, s);
    }
    c.setBox("ceDEBI", 60);
    c.setBox("cePB", 12);
    c.showSection(10);
    // Every pipe row gets the same diameter, length, line count and price.
    for (const pool::PipeRowBoxes &row : pool::pipeRows()) {
        c.setBox(row.diameter, 90);
        c.setBox(row.length, 25);
        c.setBox(row.lines, 1);
        c.setBox(row.price, 4.5);
    }
}

// Paint events reaching a widget.
class PaintProbe : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Loads the documents into the five tabs and runs the event loop until the
// visible tab has painted; the median of several runs in ms.
template<typename Viewer>
double loadAndPaint(const QList<QStringList> &documents,
                    const std::function<void(Viewer *, const QStringList &)> &load)
{
    // The tab widget takes ownership of the five viewers and deletes them when it goes out of
    // scope.
    QTabWidget tabs;
    QList<Viewer *> viewers;
    for (int i = 0; i < 5; ++i) {
        viewers << new Viewer;
        tabs.addTab(viewers.last(), QString::number(i));
    }
    tabs.resize(1000, 700);
    tabs.show();
    QCoreApplication::processEvents();
    QList<double> times;
    for (int run = 0; run < 15; ++run) {
        // Only the first tab is visible, so its viewport is the one watched; a fresh probe each
        // run keeps the previous run's flag from ending the wait at once.
        PaintProbe probe;
        viewers.first()->viewport()->installEventFilter(&probe);
        QElapsedTimer t;
        t.start();
        // documents.value(i) gives an empty list when fewer than five documents are passed.
        for (int i = 0; i < 5; ++i)
            load(viewers.at(i), documents.value(i));
        // The update asks for a paint even if loading scheduled none, so the wait below can end.
        viewers.first()->viewport()->update();
        // Events are processed for up to 5 ms at a time until the paint arrives.
        while (!probe.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times << t.nsecsElapsed() / 1e6;
        viewers.first()->viewport()->removeEventFilter(&probe);
    }
    std::sort(times.begin(), times.end());
    // Index 7 of the 15 sorted times is the median.
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir root;
    QString error;
    const QString data = root.path() + "/data/";
    if (!generate(data, &error)) {
        out << "catalogue not generated: " << error << "\n";
        return 1;
    }
    CatalogueStore store;
    store.connect(data);
    catalogue::CatalogueSource source(store);
    source.open();

    // Twenty mechanical and twenty electrical lines, with only the description and price set over
    // the table defaults.
    MemoryTable mech("TBMEKANIK", lineItemFields(), lineItemDefaults());
    MemoryTable elec("TBELK", lineItemFields(), lineItemDefaults());
    for (int i = 0; i < 20; ++i) {
        mech.appendRow({{"TANIM", QString("Mekanik iş %1").arg(i)}, {"FIYAT", 100 + i}});
        elec.appendRow({{"TANIM", QString("Elektrik iş %1").arg(i)}, {"FIYAT", 50 + i}});
    }
    pool::CalculationState state;
    fill(state);
    offers::ReportEnvironment env;
    env.dataFolder = data;
    env.catalogue = &source;
    env.mechanical = &mech;
    env.electrical = &elec;
    env.companyName = "ORVAK";
    FakeDialogs quiet;

    for (const bool print : {false, true}) {
        QList<double> ms;
        qsizetype lines = 0;
        for (int run = 0; run < 25; ++run) {
            QElapsedTimer t;
            t.start();
            // Each of the 25 runs builds all five documents from the same state.
            const offers::ReportDocuments docs = offers::buildReport(state, env, print);
            ms << t.nsecsElapsed() / 1e6;
            // The line count is the sum over the five documents of the last build.
            lines = docs.detail.size() + docs.summary.size() + docs.card.size() +
                    docs.texts.size() + docs.pipes.size();
        }
        std::sort(ms.begin(), ms.end());
        // After sorting, index 12 is the median and the first entry is the fastest.
        out << (print ? "print" : "screen") << " build: median " << ms.at(ms.size() / 2)
            << " ms, best " << ms.first() << " ms, " << lines << " lines\n";
    }

    const offers::ReportDocuments docs = offers::buildReport(state, env, false);
    // The summary goes first, so it is the visible tab whose paint is timed.
    const QList<QStringList> documents{docs.summary, docs.detail, docs.texts, docs.card,
                                       docs.pipes};
    // Fonts and the document machinery are set up before anything is timed.
    loadAndPaint<HtmlViewer>(documents, [](HtmlViewer *v, const QStringList &l) { v->setLines(l); });
    const double viewers = loadAndPaint<HtmlViewer>(
        documents, [](HtmlViewer *v, const QStringList &l) { v->setLines(l); });
    // The floor gives each QTextBrowser the document's lines joined with newlines, without the
    // viewer's own handling.
    const double floor = loadAndPaint<QTextBrowser>(
        documents, [](QTextBrowser *v, const QStringList &l) { v->setHtml(l.join(u'\n')); });
    // The ratio compares the viewers with the floor; 45 ms against 30 ms prints 1.5.
    out << "five tabs loaded, visible one painted: median " << viewers << " ms (goal 60 ms), floor "
        << floor << " ms, ratio " << viewers / floor << "\n";
    return 0;
}
