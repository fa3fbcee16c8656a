// The catalogue pages in Qt WebEngine, side by side with the program's own
// viewer: the same page text that `bench_catalogue` hands its viewer, timed
// until painted and until complete, printed to PDF, searched, a link clicked,
// and the memory of this process together with the engine's helper processes.
//
// Built only when Qt WebEngine is installed (Debian `qt6-webengine-dev`):
//   BENCH_WRITE_PAGES=/tmp/pages ./bench_catalogue 2000 20000
//   ./bench_webengine /tmp/pages/*.html

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Runs the event loop until `done` holds or `limitMs` passed; false on timeout.
bool waitFor(const std::function<bool()> &done, int limitMs = 120000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A page that notes the first link the user follows instead of following it.
class ProbePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QUrl clicked;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked) {
            clicked = url;
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

// Proportional set size in MB of a process (its share of shared pages).
double pssMb(const QString &pid)
{
    QFile f(u"/proc/%1/smaps_rollup"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// This process and every process below it (the engine's renderer, GPU and
// utility processes).
double treePssMb()
{
    QHash<QString, QString> parentOf;
    for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        if (!pid.front().isDigit())
            continue;
        QFile f(u"/proc/%1/status"_s.arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("PPid:"))
                parentOf.insert(pid, QString::fromLatin1(line.mid(5).trimmed()));
    }
    const QString self = QString::number(QCoreApplication::applicationPid());
    double total = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        QString p = it.key();
        while (!p.isEmpty() && p != self && p != u"0"_s)
            p = parentOf.value(p);
        if (p == self)
            total += pssMb(it.key());
    }
    return total;
}

QVariant runJs(QWebEnginePage &page, const QString &script)
{
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

void row(const QString &what, double value, const QString &unit = u"ms"_s)
{
    out() << u"  %1 %2 %3\n"_s.arg(what, -52).arg(value, 9, 'f', 1).arg(unit);
    out().flush();
}

int measure(const QString &path)
{
    out() << u"\n== %1 (%2 KB) ==\n"_s.arg(QFileInfo(path).fileName())
                 .arg(QFileInfo(path).size() / 1024);
    const double memoryBefore = treePssMb();
    QWebEngineView view;
    ProbePage page(&view);
    view.setPage(&page);
    view.resize(1000, 700);
    view.show();
    bool loaded = false;
    bool ok = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool success) {
        loaded = true;
        ok = success;
    });
    QElapsedTimer t;
    t.start();
    // setHtml takes at most 2 MB (the text travels as a data URL): big pages
    // have to be loaded from a file.
    page.load(QUrl::fromLocalFile(path));
    if (!waitFor([&] { return loaded; }) || !ok) {
        out() << "  loading failed\n";
        return 1;
    }
    const double complete = ms(t);
    // The engine's own paint timing, from the start of the navigation.
    const QJsonArray paints =
        QJsonDocument::fromJson(
            runJs(page, u"JSON.stringify(performance.getEntriesByType('paint')"
                        ".map(e => [e.name, e.startTime]))"_s)
                .toString()
                .toUtf8())
            .array();
    for (const QJsonValue &p : paints)
        row(u"%1 (engine's paint timing)"_s.arg(p.toArray().at(0).toString()),
            p.toArray().at(1).toDouble());
    row(u"loaded (loadFinished), from the call"_s, complete);
    const double loadEvent =
        runJs(page, u"performance.timing.loadEventEnd - performance.timing.navigationStart"_s)
            .toDouble();
    row(u"load event end, from navigation start"_s, loadEvent);
    // Two animation frames after loading: the page has been painted.
    t.restart();
    runJs(page, u"new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))"_s);
    row(u"two more animation frames after loading"_s, ms(t));

    int matches = -1;
    t.restart();
    bool found = false;
    page.findText(u"pompa"_s, {}, [&](const QWebEngineFindTextResult &r) {
        matches = r.numberOfMatches();
        found = true;
    });
    waitFor([&] { return found; });
    row(u"find \"pompa\" (%1 matches)"_s.arg(matches), ms(t));

    t.restart();
    runJs(page, u"(document.querySelector('a[href]') || document.body).click()"_s);
    waitFor([&] { return !page.clicked.isEmpty(); }, 10000);
    row(u"link click reaches the program (%1)"_s.arg(page.clicked.fileName()), ms(t));

    QTemporaryDir dir;
    const QString pdf = dir.path() + u"/page.pdf"_s;
    bool printed = false;
    bool printOk = false;
    QObject::connect(&page, &QWebEnginePage::pdfPrintingFinished,
                     [&](const QString &, bool success) {
                         printed = true;
                         printOk = success;
                     });
    t.restart();
    page.printToPdf(pdf, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    waitFor([&] { return printed; }, 600000);
    row(printOk ? u"printed to PDF (%1 KB; no page header or footer)"_s.arg(QFileInfo(pdf).size() / 1024)
                : u"printing to PDF failed"_s,
        ms(t));
    row(u"memory of the program and the engine (PSS), more than before"_s,
        treePssMb() - memoryBefore, u"MB"_s);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList pages = app.arguments().mid(1);
    if (pages.isEmpty()) {
        out() << "usage: bench_webengine PAGE.html ...\n";
        return 2;
    }
    {
        // The engine starts its processes on the first page: not timed.
        QWebEngineView warm;
        bool loaded = false;
        QObject::connect(&warm, &QWebEngineView::loadFinished, [&] { loaded = true; });
        warm.setHtml(u"<html><body><table border=1><tr><td>x</td></tr></table></body></html>"_s);
        warm.show();
        waitFor([&] { return loaded; });
    }
    int failures = 0;
    for (const QString &p : pages)
        failures += measure(p);
    return failures ? 1 : 0;
}
