// What a dealer waits for on a big catalogue, at several sizes: building the
// pages, the time until the program's own viewer has painted them (offscreen),
// start-up of the store, idle and peak memory, and the search. Each figure is
// printed with its floor measured in the same run (a plain QTextBrowser's own
// setHtml of the same text, the raw SQLite query) and the ratio to it.
//
// Run on request: build the `benchmarks` target, then
//   ./bench_catalogue                 2 000, 20 000 and 100 000 products
//   ./bench_catalogue 20000 50000     the sizes given
// Every size runs in a child process of its own, so that its memory figures
// are its own. The catalogue has about one group per 20 products.

#include "catalogue/pages.h"
#include "catalogue/search.h"
#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "widgets/htmlviewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include <sqlite3.h>

using namespace catalogue;
using namespace Qt::StringLiterals;

namespace
{

constexpr int kTopGroups = 10;
constexpr int kChildren = 9; // per top group

const char *const kWords[] = {"havuz",  "filtre",  "vana",  "paslanmaz", "çelik", "bağlantı",
                              "hortum", "ısıtıcı", "lamba", "merdiven",  "kum",   "klor",
                              "dozaj",  "skimmer", "nozul", "ızgara",    "panel", "kontrol"};

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

bool generate(const QString &root, int products, QString *error)
{
    const QString data = root + u"/data/"_s;
    if (!store::createCatalogueFiles(data, error) || !QDir().mkpath(root + u"/DATARSM"_s))
        return false;
    for (int i = 0; i < 10; ++i) {
        QFile f(root + u"/DATARSM/p%1.jpg"_s.arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("x");
    }
    // 10 + 90 + 90 * k groups, k chosen for about 20 products a group.
    const int grandChildren = std::max(1, products / (20 * kTopGroups * kChildren));
    CatalogueStore writer;
    if (!writer.connect(data) || !writer.beginTransaction())
        return false;
    QList<int> leaves;
    auto addGroup = [&](int parent, const QString &code, int n) {
        const QVariantMap row{
            {u"PARENTID"_s, parent},
            {u"KOD"_s, code},
            {u"TANIM"_s, u"Grup %1"_s.arg(n)},
            {u"ETANIM"_s, u"Group %1"_s.arg(n)},
            {u"ACIKLAMA"_s, u"Açıklama %1 %2"_s.arg(QString::fromUtf8(kWords[n % 18])).arg(n)},
            {u"YERLESIM"_s, n % 5},
            {u"RESIM"_s, u"p%1.jpg"_s.arg(n % 10)},
            {u"TURK"_s, true},
            {u"ENG"_s, true}};
        return int(writer.insertRow(u"GRUPLAR"_s, row, error));
    };
    auto code2 = [](int v) { return u"%1"_s.arg(v, 2, 10, QChar(u'0')); };
    int n = 0;
    for (int t = 0; t < kTopGroups; ++t) {
        const QString tc = code2(t + 10);
        const int top = addGroup(0, tc, n++);
        for (int c = 0; c < kChildren; ++c) {
            const QString cc = tc + code2(c + 10);
            const int child = addGroup(top, cc, n++);
            writer.insertRow(u"GRUPRSM"_s,
                             {{u"ID"_s, child}, {u"SUBID"_s, 1}, {u"ACIKLAMA"_s, u"Blok"_s}},
                             error);
            for (int g = 0; g < grandChildren; ++g)
                leaves << addGroup(child, cc + u"%1"_s.arg(g + 100, 3, 10, QChar(u'0')), n++);
        }
    }
    for (int p = 0; p < products; ++p) {
        const QString code = u"U%1"_s.arg(p, 6, 10, QChar(u'0'));
        const QString w1 = QString::fromUtf8(kWords[p % 18]);
        const QString w2 = QString::fromUtf8(kWords[(p / 3) % 18]);
        const QString w3 = QString::fromUtf8(kWords[(p / 7) % 18]);
        // One product in ten is a pump; half of the pictures exist.
        const QString name =
            p % 10 == 0 ? u"Pompa model %1"_s.arg(p) : u"Ürün %1 %2"_s.arg(w1).arg(p);
        const QVariantMap row{
            {u"KOD"_s, code},
            {u"TANIM"_s, name},
            {u"ETANIM"_s, u"Product %1"_s.arg(p)},
            {u"ACIKLAMA"_s, u"%1 %2 için %3 parça"_s.arg(w2, w3).arg(p)},
            {u"FIYAT"_s, 10.0 + p * 1.25},
            {u"FIYATENG"_s, p % 50 == 0 ? 0.0 : 12.0 + p},
            {u"PAKET"_s, double(p % 4)},
            {u"AGIRLIK"_s, p * 0.1},
            {u"HACIM"_s, p * 0.001},
            {u"RESIM"_s, p % 2 ? u"p%1.jpg"_s.arg(p % 10) : u"yok%1.jpg"_s.arg(p)},
            {u"YERLESIM"_s, p % 4}};
        if (writer.insertRow(u"URUNLER"_s, row, error) < 0 ||
            writer.insertRow(u"URUNGRP"_s,
                             {{u"URUN"_s, code}, {u"GRUP"_s, leaves.at(p % leaves.size())}},
                             error) < 0)
            return false;
    }
    return writer.commit();
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

double median(const std::function<void()> &run, int repeats)
{
    QList<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << ms(timer);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// "kB" figures of /proc/self/status (VmRSS, VmHWM); 0 elsewhere.
double memoryMb(const char *key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void row(const QString &what, double value, double floor, const QString &goal = {})
{
    out() << u"  %1 %2 ms"_s.arg(what, -44).arg(value, 9, 'f', 1);
    if (floor > 0)
        out() << u"   floor %1 ms   ratio %2"_s.arg(floor, 9, 'f', 1).arg(value / floor, 6, 'f', 2);
    if (!goal.isEmpty())
        out() << u"   (goal %1)"_s.arg(goal);
    out() << "\n";
    out().flush();
}

// Paint events reaching a viewport.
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

// Runs `load`, then the event loop until the widget's viewport has painted.
double untilPainted(QAbstractScrollArea &view, const std::function<void()> &load)
{
    PaintProbe probe;
    view.viewport()->installEventFilter(&probe);
    QElapsedTimer t;
    t.start();
    load();
    view.viewport()->update();
    while (!probe.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double result = ms(t);
    view.viewport()->removeEventFilter(&probe);
    return result;
}

// Time until the viewer has received the whole page, counted from `t`.
double untilComplete(HtmlViewer &viewer, const QElapsedTimer &t)
{
    while (viewer.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ms(t);
}

// Fonts and the document machinery are set up once per process: a small
// page is painted before anything is timed.
void warmUp()
{
    HtmlViewer viewer;
    viewer.resize(1000, 700);
    viewer.show();
    untilPainted(viewer, [&] {
        viewer.setLines({u"<HTML>"_s, u"<BODY>"_s, u"<TABLE border=\"1\"><tr><td>x</td></tr></TABLE>"_s,
                         u"</BODY>"_s, u"</HTML>"_s});
    });
}

// The page in the program's viewer (first paint and complete), and the floor:
// a plain QTextBrowser's setHtml of the text the viewer lays out, until it has
// painted and until its layout is finished. With
// `wholeToo`, also the page's own lines set at once, as the viewer used to.
void paintPage(const QString &what, const QStringList &lines, const QString &firstGoal,
               const QString &completeGoal, bool wholeToo)
{
    double first = 0;
    double complete = 0;
    const int partLines = qEnvironmentVariableIntValue("BENCH_PART_LINES");
    {
        HtmlViewer viewer;
        if (partLines > 0)
            viewer.setFeedSizes({ViewerFeedSizes().firstPartLines, partLines});
        viewer.resize(1000, 700);
        viewer.show();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        first = untilPainted(viewer, [&] { viewer.setLines(lines); });
        complete = untilComplete(viewer, t);
    }
    double floor = 0;
    double floorComplete = 0;
    {
        QTextBrowser plain;
        plain.resize(1000, 700);
        plain.show();
        QCoreApplication::processEvents();
        const QString html = HtmlViewer::viewerText(lines);
        QElapsedTimer t;
        t.start();
        floor = untilPainted(plain, [&] { plain.setHtml(html); });
        // The rest of the layout goes on after the first paint; asking for the
        // document's size finishes it.
        plain.document()->size();
        floorComplete = ms(t);
    }
    row(what + u", first screenful painted"_s, first, floor, firstGoal);
    row(what + u", complete in the viewer"_s, complete, floorComplete, completeGoal);
    if (wholeToo) {
        QTextBrowser plain;
        plain.resize(1000, 700);
        plain.show();
        QCoreApplication::processEvents();
        const QString html = lines.join(u'\n');
        row(what + u", whole page set at once (before)"_s,
            untilPainted(plain, [&] { plain.setHtml(html); }), floor);
    }
}

// Where appending parts spends its time, on documents without a view.
void partExperiment(const QString &what, const QStringList &lines)
{
    const ViewerFeed feed = cutForViewer(lines);
    QElapsedTimer t;
    t.start();
    {
        QTextDocument doc;
        doc.setHtml(HtmlViewer::viewerText(lines));
    }
    const double whole = ms(t);
    t.restart();
    for (int i = 1; i < feed.parts.size(); ++i)
        QTextDocumentFragment::fromHtml(feed.document(i));
    const double parse = ms(t);
    t.restart();
    {
        QTextDocument doc;
        doc.setHtml(feed.document(0));
        for (int i = 1; i < feed.parts.size(); ++i) {
            QTextCursor c(&doc);
            c.movePosition(QTextCursor::End);
            c.insertHtml(feed.document(i));
        }
    }
    const double appended = ms(t);
    out() << u"  %1: no view: setHtml whole %2 ms, parsing the %3 parts %4 ms, appending them %5 ms\n"_s
                 .arg(what).arg(whole, 0, 'f', 0).arg(feed.parts.size()).arg(parse, 0, 'f', 0)
                 .arg(appended, 0, 'f', 0);
}

// The raw SQLite floor of reading the product rows: one query, every column.
double rawProductRead(const QString &data)
{
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(data + u"urunler.dat"_s);
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 0;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM URUNLER ORDER BY KOD", -1, &st, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            bytes += sqlite3_column_bytes(st, i);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes > 0 ? ms(t) : 0;
}

int runSize(int products)
{
    QTemporaryDir root;
    QString error;
    out() << u"\n== %1 products ==\n"_s.arg(products);
    QElapsedTimer t;
    t.start();
    if (!root.isValid() || !generate(root.path(), products, &error)) {
        out() << "generating the catalogue failed: " << error << "\n";
        return 1;
    }
    out() << u"  catalogue generated in %1 ms\n"_s.arg(t.elapsed());
    const QString data = root.path() + u"/data/"_s;
    const PageContext ctx{data, Turkish, false, {}};
    warmUp();

    // The first search of a session: a fresh connection, before the word index
    // file exists (it is made then, as the index used to be made per
    // connection) and once it exists (made with the catalogue or an update).
    for (const bool made : {false, true}) {
        CatalogueStore fresh;
        fresh.connect(data);
        CatalogueSource freshSource(fresh);
        freshSource.open();
        t.restart();
        const int found = runSearch(freshSource, ctx, u"pompa"_s).count;
        row(made ? u"first search of a session (%1 found)"_s.arg(found)
                 : u"first search, word index made on the spot (before)"_s,
            ms(t), 0, made ? u"20 ms"_s : QString());
    }
    const double rssBefore = memoryMb("VmRSS:");

    // Start-up: the data module's store and the group list of the tree.
    appState().dataFolder = data;
    t.restart();
    const bool opened = openCatalogue();
    CatalogueSource source(catalogueStore());
    const bool sourceOpened = source.open();
    const int groupCount = int(source.groups().size());
    const double startup = ms(t);
    if (!opened || !sourceOpened) {
        out() << "opening the catalogue failed\n";
        return 1;
    }
    const double rssIdle = memoryMb("VmRSS:");
    const double rawRead = rawProductRead(data);
    out() << u"  %1 groups\n"_s.arg(groupCount);
    row(u"start-up of the store (openCatalogue)"_s, startup, rawRead, u"part of 500 ms"_s);
    out() << u"  idle memory after start-up: %1 MB more than before (%2 KB per product; "
             "goal < 1 KB)\n"_s.arg(rssIdle - rssBefore, 0, 'f', 1)
                 .arg((rssIdle - rssBefore) * 1024 / products, 0, 'f', 2);
    // What opening used to do: every dataset object reads all its rows.
    {
        t.restart();
        qsizetype rowsRead = 0;
        for (StoreTable *table : catalogueStore().tables())
            if (table->isOpen())
                rowsRead += table->recordCount();
        const double eager = ms(t);
        const double rssEager = memoryMb("VmRSS:");
        row(u"every dataset reading its rows (before; %1 rows)"_s.arg(rowsRead), startup + eager,
            rawRead);
        out() << u"  memory with every dataset's rows read (before): %1 MB more (%2 KB per "
                 "product)\n"_s.arg(rssEager - rssBefore, 0, 'f', 1)
                     .arg((rssEager - rssBefore) * 1024 / products, 0, 'f', 2);
        // Back to what opening does now: rows dropped, read when asked for.
        for (StoreTable *table : catalogueStore().tables())
            if (table->isOpen()) {
                table->close();
                table->open();
            }
    }
    int found = 0;
    const double search = median([&] { found = runSearch(source, ctx, u"pompa"_s).count; }, 9);
    row(u"search \"pompa\" (%1 found)"_s.arg(found), search, 0, u"100 ms"_s);

    int largest = 0;
    int largestCount = -1;
    for (int index : source.childrenOf(0)) {
        const int id = source.groups().at(index).id;
        int count = 0;
        for (const GroupEntry &e : collectSubtree(source, id).entries)
            count += int(source.productsOfGroup(e.id).size());
        if (count > largestCount) {
            largestCount = count;
            largest = id;
        }
    }
    const int repeats = products > 50000 ? 3 : 7;
    QStringList all;
    const double buildAll = median([&] { all = buildAllProductsPage(source, ctx); }, repeats);
    row(u"build \"Tüm Ürünler\" (%1 lines)"_s.arg(all.size()), buildAll, 0);
    QStringList group;
    const double buildGroup =
        median([&] { group = buildGroupPage(source, ctx, largest); }, repeats);
    row(u"build largest group (%1 products)"_s.arg(largestCount), buildGroup, 0);

    if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
        partExperiment(u"all"_s, all);
        partExperiment(u"group"_s, group);
        return 0;
    }
    // The pages as the program writes them, for viewers of other makes
    // (bench_webengine).
    const QString pagesDir = qEnvironmentVariable("BENCH_WRITE_PAGES");
    if (!pagesDir.isEmpty()) {
        QDir().mkpath(pagesDir);
        for (const auto &[name, lines] : {std::pair{u"all"_s, &all}, std::pair{u"group"_s, &group}}) {
            QFile f(pagesDir + u"/%1-%2.html"_s.arg(name).arg(products));
            if (f.open(QIODevice::WriteOnly))
                f.write(cp1254::encode(lines->join(u'\n'))); // the charset the page names
        }
    }
    const bool wholeToo = products <= 20000 && qEnvironmentVariableIsEmpty("BENCH_NO_BEFORE");
    paintPage(u"\"Tüm Ürünler\""_s, all, u"200 ms"_s, u"1000 ms"_s, wholeToo);
    paintPage(u"largest group"_s, group, u"150 ms"_s, QString(), wholeToo);

    out() << u"  peak memory (VmHWM) %1 MB, resident now %2 MB\n"_s
                 .arg(memoryMb("VmHWM:"), 0, 'f', 1)
                 .arg(memoryMb("VmRSS:"), 0, 'f', 1);
    closeCatalogue();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.first() == u"--one"_s)
        return runSize(args.at(1).toInt());
    if (args.isEmpty())
        args = QStringList{u"2000"_s, u"20000"_s, u"100000"_s};
    int failures = 0;
    for (const QString &size : std::as_const(args)) {
        bool ok = false;
        const int products = size.toInt(&ok);
        if (!ok || products < 1) {
            out() << "usage: bench_catalogue [products ...]\n";
            return 2;
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {u"--one"_s, size});
        child.waitForFinished(-1);
        failures += child.exitCode() != 0;
    }
    return failures ? 1 : 0;
}
