// Applying a package of a whole installation folder (tables, pages, pictures)
// against copying the same files with `cp -r`. Run on request: build the
// `benchmarks` target, then ./bench_update [FOLDER] from the build folder
// (FOLDER defaults to the demo installation folder "ORVAK"). The target is an
// apply within three times the copy's time. Each is timed several times into
// empty folders and the median printed.

#include "online/archiverestore.h"
#include "online/archivewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace
{

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

qint64 timed(const std::function<bool()> &run)
{
    QElapsedTimer timer;
    timer.start();
    if (!run())
        return -1;
    return timer.elapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = app.arguments().value(1, u"ORVAK"_s);
    if (!QFileInfo(folder).isDir()) {
        out << "Folder not found: " << folder << "\n";
        return 1;
    }
    QTemporaryDir tmp;
    const QString package = tmp.filePath(u"all.upz"_s);
    QString error;
    if (!online::ArchiveWriter::write(folder, package, u"01.01.2030"_s, &error)) {
        out << error << "\n";
        return 1;
    }
    constexpr int runs = 5;
    QList<qint64> copies, applies;
    for (int i = 0; i < runs; ++i) {
        const QString copyTarget = tmp.filePath(u"cp%1"_s.arg(i));
        copies << timed([&] { return QProcess::execute(u"cp"_s, {u"-r"_s, folder, copyTarget}) == 0; });
        const QString applyTarget = tmp.filePath(u"apply%1"_s.arg(i));
        QDir().mkpath(applyTarget);
        applies << timed([&] { return online::ArchiveRestore::restore(package, applyTarget).ok; });
        QDir(copyTarget).removeRecursively();
        QDir(applyTarget).removeRecursively();
    }
    if (copies.contains(-1) || applies.contains(-1)) {
        out << "A run failed.\n";
        return 1;
    }
    const qint64 copy = median(copies);
    const qint64 apply = median(applies);
    out << "package: " << QFileInfo(package).size() / 1024 << " KB\n"
        << "cp -r:   " << copy << " ms\n"
        << "apply:   " << apply << " ms\n"
        << "ratio:   " << (copy > 0 ? double(apply) / double(copy) : 0.0) << " (target below 3)\n";
    return 0;
}
