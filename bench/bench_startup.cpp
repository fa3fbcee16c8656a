// What a dealer waits for when starting the program, and what it holds while
// idle: the real program (offscreen) is started from a copy of the
// installation folder the build lays out, on the demo catalogue and on
// generated catalogues of the sizes given, and reports the time from the
// start of its process until its main window has painted and its resident
// memory a few seconds later (see src/app/startupprobe.h).
//
//   ./bench_startup BUILD_DIR                 demo, 2 000, 20 000 and 100 000 products
//   ./bench_startup BUILD_DIR 20000           demo and the sizes given

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kRuns = 5; // the first one after making the catalogue is told apart

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

bool copyTree(const QString &from, const QString &to, const QString &skip)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(from).relativeFilePath(path);
        if (relative == skip || relative.startsWith(skip + u'/'))
            continue;
        if (it.fileInfo().isDir()) {
            QDir().mkpath(to + u'/' + relative);
        } else if (!QFile::copy(path, to + u'/' + relative)) {
            return false;
        }
    }
    return true;
}

struct Figures {
    double paintedMs = -1;
    double idleMb = -1;
};

Figures startOnce(const QString &program, const QString &home, const QString &report)
{
    QFile::remove(report);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, home);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"ORVAK_STARTUP_REPORT"_s, report);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    if (!p.waitForFinished(300000))
        p.kill();
    Figures f;
    QFile r(report);
    if (r.open(QIODevice::ReadOnly))
        for (const QByteArray &line : r.readAll().split('\n')) {
            const QList<QByteArray> kv = line.split(' ');
            if (kv.value(0) == "painted-ms")
                f.paintedMs = kv.value(1).toDouble();
            else if (kv.value(0) == "idle-rss-kb")
                f.idleMb = kv.value(1).toDouble() / 1024;
        }
    return f;
}

// Returns the idle memory of the later runs, or -1 when the program did not report.
double runSize(const QString &build, int products, double demoMb)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + u"/ORVAK"_s;
    const QString installed = build + u"/ORVAK"_s;
    const bool generated = products > 0;
    out() << (generated ? u"\n== %1 generated products ==\n"_s.arg(products)
                        : u"\n== demo catalogue ==\n"_s);
    if (!copyTree(installed, root, generated ? u"DATA"_s : QString())) {
        out() << "  copying " << installed << " failed\n";
        return -1;
    }
    if (generated) {
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gen.start(build + u"/orvak-datagen"_s,
                  {u"--urun"_s, QString::number(products), QStringLiteral(ORVAK_SOURCE_DIR) + u"/data"_s,
                   root + u"/DATA"_s});
        if (!gen.waitForFinished(1800000) || gen.exitCode() != 0) {
            out() << "  orvak-datagen failed\n";
            return -1;
        }
    }
    const QString home = tmp.path() + u"/home"_s;
    QDir().mkpath(home);
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QList<Figures> runs;
    for (int i = 0; i < kRuns; ++i)
        runs << startOnce(root + u"/orvak"_s, home, tmp.path() + u"/report.txt"_s);
    if (runs.first().paintedMs < 0) {
        out() << "  the program gave no report\n";
        return -1;
    }
    QList<double> painted, idle;
    for (int i = 1; i < runs.size(); ++i) {
        painted << runs.at(i).paintedMs;
        idle << runs.at(i).idleMb;
    }
    std::sort(painted.begin(), painted.end());
    std::sort(idle.begin(), idle.end());
    const double idleMedian = idle.at(idle.size() / 2);
    out() << u"  first start (new user folder): window painted after %1 ms, idle %2 MB\n"_s
                 .arg(runs.first().paintedMs, 0, 'f', 0).arg(runs.first().idleMb, 0, 'f', 1);
    out() << u"  later starts, median of %1: window painted after %2 ms (goal 500 ms), "
             "idle %3 MB (goal 80 MB)\n"_s.arg(painted.size()).arg(painted.at(painted.size() / 2), 0, 'f', 0)
                 .arg(idleMedian, 0, 'f', 1);
    if (generated && demoMb > 0)
        out() << u"  growth over the demo catalogue: %1 KB per product (goal < 1 KB)\n"_s
                     .arg((idleMedian - demoMb) * 1024 / products, 0, 'f', 2);
    out().flush();
    return idleMedian;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        out() << "usage: bench_startup BUILD_DIR [products ...]\n";
        return 2;
    }
    const QString build = QDir(args.takeFirst()).absolutePath();
    if (args.isEmpty())
        args = QStringList{u"2000"_s, u"20000"_s, u"100000"_s};
    const double demoMb = runSize(build, 0, -1);
    int failures = demoMb < 0;
    for (const QString &size : std::as_const(args)) {
        bool ok = false;
        const int products = size.toInt(&ok);
        if (!ok || products < 1) {
            out() << "usage: bench_startup BUILD_DIR [products ...]\n";
            return 2;
        }
        failures += runSize(build, products, demoMb) < 0;
    }
    return failures ? 1 : 0;
}
