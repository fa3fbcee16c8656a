// What pricing a calculation costs on a maker's full catalogue, at several
// sizes (`orvak-datagen --urun N` on top of the demo sources): an equipped
// calculation run by orvak-cli, each selector window of the wizard from its
// button until it has painted, what opening a saved calculation adds to the
// program's memory, and the rate of the batch mode. Each figure is printed
// with its floor measured in the same run:
//   equipped calculation   the same pool without presses (same process, data, catalogue)
//   selector opening       the same window shown with the same list, without the selection
//   opening a calculation  the calculation window on a new calculation
//   batch rate             the same variants without presses, in one batch
//
// Run on request: build the `benchmarks` target (it needs orvak-cli and
// orvak-datagen of the same build folder), then
//   ./bench_selection                 demo, 2 000, 20 000 and 100 000 products
//   ./bench_selection 20000           demo and the sizes given
// The in-process figures of each size run in a child process of their own, so
// that its memory figures are its own.

#include "foundation/appstate.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "platform/noinputdialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/ui/poolcalculationwindow.h"
#include "poolcalc/ui/selectorwindow.h"
#include "poolcalc/ui/windowselector.h"
#include "poolcalc/wizardbuttons.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kRuns = 5;           // process runs per figure (the median is shown)
constexpr int kBatchVariants = 60; // variants of one batch

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QString buildFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + u"/.."_s).absolutePath();
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// "kB" figures of /proc/self/status (VmRSS); 0 elsewhere.
double residentMb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void row(const QString &what, double value, const QString &unit, double floor,
         const QString &goal = {})
{
    out() << u"  %1 %2 %3"_s.arg(what, -46).arg(value, 9, 'f', 1).arg(unit, -4);
    if (floor > 0)
        out() << u"  floor %1 %2  ratio %3"_s.arg(floor, 9, 'f', 1)
                     .arg(unit, -4)
                     .arg(value / floor, 6, 'f', 2);
    else
        out() << u"  floor %1 %2"_s.arg(floor, 9, 'f', 1).arg(unit, -4);
    if (!goal.isEmpty())
        out() << u"  (goal %1)"_s.arg(goal);
    out() << "\n";
    out().flush();
}

// --- The pools ----------------------------------------------------------------

// A pool of the given size: its geometry and the first action (a box, not a press).
QByteArray poolHead(double width, double length)
{
    return "{\"mainPool\":{\"shape\":0,\"width\":" + QByteArray::number(width) +
           ",\"length\":" + QByteArray::number(length) +
           ",\"depth\":1.5},\"childPool\":{\"shape\":0,\"width\":4,\"length\":3,\"depth\":0.6},"
           "\"actions\":[{\"box\":\"cePB\",\"value\":10}";
}

// The presses of a fully equipped pool: pump, filter and its valve, heater,
// nozzles, lamps with their transformers, disinfection, valves, drains and
// the control panel.
const char *const kPresses[] = {
    "{\"button\":\"btnPompaSec\"}",
    "{\"button\":\"btnFiltreSec\"}",
    "{\"button\":\"btnISITICISEC\"}",
    "{\"button\":\"btnBeslemeNozulu\"}",
    "{\"tab\":\"lamba\",\"index\":0},{\"button\":\"LAMBA SEÇ\"},{\"button\":\"btnTrafo\"}",
    "{\"tab\":\"lamba\",\"index\":1},{\"button\":\"LAMBA SEÇ\"},{\"button\":\"btnTrafo\"}",
    "{\"tab\":\"lamba\",\"index\":2},{\"button\":\"LAMBA SEÇ\"},{\"button\":\"btnTrafo\"}",
    "{\"list\":\"cbDS\",\"index\":0},{\"tab\":\"dezenfeksiyon\",\"index\":0},{\"button\":"
    "\"btnDS\"}",
    "{\"list\":\"cbDS\",\"index\":1},{\"tab\":\"dezenfeksiyon\",\"index\":1},{\"button\":"
    "\"btnDS\"}",
    "{\"list\":\"cbDS\",\"index\":2},{\"tab\":\"dezenfeksiyon\",\"index\":2},{\"button\":"
    "\"btnDS\"}",
    "{\"list\":\"cbDS\",\"index\":3},{\"tab\":\"dezenfeksiyon\",\"index\":3},{\"button\":"
    "\"btnDS\"}",
    "{\"button\":\"btnvh1\"}",
    "{\"button\":\"btnvh2\"}",
    "{\"button\":\"btnvh3\"}",
    "{\"button\":\"btnvh4\"}",
    "{\"button\":\"btnvp1\"}",
    "{\"button\":\"btnvp2\"}",
    "{\"button\":\"btnvi1\"}",
    "{\"button\":\"btnvi2\"}",
    "{\"button\":\"btnvhc1\"}",
    "{\"button\":\"btnvhc2\"}",
    "{\"button\":\"btnvhc4\"}",
    "{\"button\":\"btnDipSuz\"}",
    "{\"button\":\"btncdipsuz\"}",
    "{\"button\":\"btnKPano\"}",
    "{\"button\":\"btnPompaSec\"}",
    "{\"button\":\"btnFiltreSec\"}",
    "{\"button\":\"btnISITICISEC\"}",
};

QByteArray equippedPool(double width, double length, const QByteArray &more = {})
{
    QByteArray s = poolHead(width, length);
    for (const char *press : kPresses)
        s += QByteArray(",") + press;
    return s + more + "]}";
}

QByteArray floorPool(double width, double length)
{
    return poolHead(width, length) + "]}";
}

int pressCount()
{
    int n = 0;
    for (const char *press : kPresses)
        n += int(QByteArray(press).count("\"button\""));
    return n;
}

// --- Processes ----------------------------------------------------------------

struct Run {
    bool ok = false;
    double ms = 0;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QString &data, const QStringList &args, const QByteArray &input)
{
    Run r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(buildFolder() + u"/orvak-cli"_s, QStringList{u"--data"_s, data} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    r.ms = ms(t);
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

double medianRun(const QString &data, const QByteArray &pool)
{
    QList<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const Run r = runCli(data, {u"pool"_s, u"-"_s}, pool);
        if (!r.ok) {
            out() << "  orvak-cli pool failed: " << r.err.left(300) << "\n";
            return 0;
        }
        times << r.ms;
    }
    return median(times);
}

// Variants of the pool: sizes from 6 x 3 m upwards.
QByteArray batchOf(bool equipped)
{
    QByteArray lines;
    for (int i = 0; i < kBatchVariants; ++i) {
        const double width = 6 + i % 15;
        const double length = 3 + (i / 15) * 1.5 + (i % 15) * 0.5;
        lines += (equipped ? equippedPool(width, length) : floorPool(width, length)) + "\n";
    }
    return lines;
}

double batchRate(const QString &data, bool equipped)
{
    const Run r = runCli(data, {u"pool"_s, u"--batch"_s, u"-"_s}, batchOf(equipped));
    if (!r.ok || r.out.count('\n') != kBatchVariants) {
        out() << "  orvak-cli pool --batch failed: " << r.err.left(300) << "\n";
        return 0;
    }
    return kBatchVariants / (r.ms / 1000);
}

// --- In the program's process ---------------------------------------------------

// Every message is kept quiet; questions are answered yes.
class QuietDialogs final : public NoInputDialogs
{
public:
    void showInfo(const QString &) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &) override { return true; }
    Answer askYesNoCancel(const QString &) override { return Answer::Yes; }
};

// Shows the program's window for each request, times it from the press until
// it has painted, then the same window alone (the floor), and chooses the
// first row.
class TimingSelector final : public Selector
{
public:
    QElapsedTimer sincePress;
    double untilShown = 0;
    double windowAlone = 0;
    int rows = 0;

    std::optional<int> choose(const Request &request) override
    {
        rows = int(request.rows.size());
        if (request.rows.isEmpty())
            return std::nullopt;
        untilShown = showAndPaint(request, &sincePress);
        QElapsedTimer alone;
        alone.start();
        windowAlone = showAndPaint(request, &alone);
        return 0;
    }

private:
    static double showAndPaint(const Request &request, QElapsedTimer *timer)
    {
        std::unique_ptr<pool::SelectorWindow> window =
            WindowSelector::createWindow(request, nullptr);
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        const double result = ms(*timer);
        window->close();
        return result;
    }
};

int inProcess(const QString &data, const QString &saved)
{
    QuietDialogs dialogs;
    setDialogs(&dialogs);
    appState().dataFolder = QDir(data).absolutePath() + u'/';
    if (!openCatalogue()) {
        out() << "  the catalogue did not open\n";
        return 1;
    }
    // Fonts and window machinery are set up once per process.
    {
        pool::CalculationState warm;
        warm.create(data);
        Selector::Request r;
        r.kind = Selector::Kind::General;
        r.rows = {QStringList{u"x"_s, u"y"_s, u"1"_s, u"2"_s}};
        r.codes = {u"x"_s};
        r.groupIds = {0};
        std::unique_ptr<pool::SelectorWindow> w = WindowSelector::createWindow(r, nullptr);
        w->show();
        QCoreApplication::processEvents();
        w->repaint();
    }

    TimingSelector timing;
    setSelector(&timing);
    pool::CalculationState calc;
    calc.create(data);
    pool::PoolParametersInput in;
    in.mainPool.shape = pool::Rectangle;
    in.mainPool.width = 10;
    in.mainPool.length = 5;
    in.mainPool.depth = 1.5;
    in.mainPool.computeDerived();
    calc.startNew(in);
    calc.editBox(u"cePB"_s, 10);
    const struct {
        const char *button;
        const char *what;
    } selectors[] = {{"btnPompaSec", "\"POMPA SEÇ\" until the selector painted"},
                     {"btnFiltreSec", "filter selector until painted"},
                     {"btnISITICISEC", "heater selector until painted"},
                     {"LAMBA SEÇ", "general selector (lamps) until painted"}};
    for (const auto &s : selectors) {
        const pool::WizardButton *button =
            pool::findWizardButton(calc, QString::fromUtf8(s.button));
        if (!button) {
            out() << "  no button " << s.button << "\n";
            continue;
        }
        timing.untilShown = timing.windowAlone = 0;
        timing.sincePress.start();
        {
            pool::CalculationState::UpdateGuard guard(calc);
            pool::pressWizardButton(calc, *button);
        }
        row(QString::fromUtf8(s.what) + u" (%1 rows)"_s.arg(timing.rows), timing.untilShown,
            u"ms"_s, timing.windowAlone,
            QString::fromUtf8(s.button) == u"btnPompaSec"_s ? u"< 150 ms at 100 000"_s : QString());
    }
    setSelector(nullptr);

    // Opening a saved calculation as the program does: its window, the file
    // loaded into it, shown and painted.
    const double before = residentMb();
    double windowOnly = 0;
    double withFile = 0;
    double openMs = 0;
    {
        PoolCalculationWindow empty(data, CalculationWindowServices{});
        empty.show();
        QCoreApplication::processEvents();
        windowOnly = residentMb() - before;
    }
    {
        const double start = residentMb();
        QElapsedTimer t;
        t.start();
        PoolCalculationWindow window(data, CalculationWindowServices{});
        if (offers::loadOfferFile(window.state(), saved, 0) != offers::LoadResult::Loaded) {
            out() << "  the saved calculation did not load\n";
            return 1;
        }
        window.state().setNeverSaved(false);
        window.refresh();
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
        openMs = ms(t);
        withFile = residentMb() - start;
    }
    row(u"opening a calculation, memory added"_s, std::max(0.0, withFile), u"MB"_s,
        std::max(0.0, windowOnly), u"< 10 MB"_s);
    row(u"opening a calculation, until painted"_s, openMs, u"ms"_s, 0);
    return 0;
}

bool makeCatalogue(const QString &target, int products)
{
    QProcess gen;
    gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args;
    if (products > 0)
        args << u"--urun"_s << QString::number(products);
    args << QStringLiteral(ORVAK_SOURCE_DIR) + u"/data"_s << target;
    gen.start(buildFolder() + u"/orvak-datagen"_s, args);
    return gen.waitForFinished(-1) && gen.exitStatus() == QProcess::NormalExit &&
           gen.exitCode() == 0;
}

void measureSize(int products, const QString &self)
{
    out() << (products > 0 ? u"\n== %1 generated products\n"_s.arg(products)
                           : u"\n== demo catalogue\n"_s);
    out().flush();
    QTemporaryDir dir;
    const QString data = dir.filePath(u"ORVAK/DATA"_s);
    if (!makeCatalogue(data, products)) {
        out() << "  orvak-datagen failed\n";
        return;
    }
    // A first run settles the caches (page cache, word index, checked files).
    runCli(data, {u"pool"_s, u"-"_s}, equippedPool(10, 5));

    const double floor = medianRun(data, floorPool(10, 5));
    const double equipped = medianRun(data, equippedPool(10, 5));
    row(u"equipped calculation (%1 presses), orvak-cli"_s.arg(pressCount()), equipped, u"ms"_s,
        floor, u"ratio < 3"_s);

    const double batchFloor = batchRate(data, false);
    const double batch = batchRate(data, true);
    row(u"batch, equipped variants a second"_s, batch, u"/s"_s, batchFloor,
        products >= 100000 ? u">= 30 /s"_s : u">= 100 /s on the demo"_s);
    QList<double> single;
    for (int i = 0; i < kRuns; ++i)
        single << runCli(data, {u"pool"_s, u"-"_s}, equippedPool(10, 5)).ms;
    row(u"one process per variant, variants a second"_s, 1000 / median(single), u"/s"_s, 0);

    const QString saved = dir.filePath(u"saved.hvz"_s);
    const Run save = runCli(data, {u"pool"_s, u"-"_s},
                            equippedPool(10, 5, ",{\"save\":\"" + saved.toUtf8() + "\"}"));
    if (!save.ok) {
        out() << "  saving the calculation failed: " << save.err.left(300) << "\n";
        return;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(env);
    child.start(self, {u"--in-process"_s, data, saved});
    child.waitForFinished(-1);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == u"--in-process"_s && args.size() == 3) {
        // The offscreen platform's notes are not figures.
        QLoggingCategory::setFilterRules(u"*.warning=false"_s);
        QApplication app(argc, argv);
        return inProcess(args.at(1), args.at(2));
    }
    QCoreApplication app(argc, argv);
    QList<int> sizes{0};
    if (args.isEmpty())
        sizes << 2000 << 20000 << 100000;
    for (const QString &a : args)
        sizes << a.toInt();
    out() << "bench_selection: orvak-cli and orvak-datagen of " << buildFolder() << "\n";
    for (int products : sizes)
        measureSize(products, QCoreApplication::applicationFilePath());
    return 0;
}
