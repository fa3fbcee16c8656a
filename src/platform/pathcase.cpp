/*
 * Resolves a path against the file system component by component, ignoring case for each component
 * whose exact spelling is missing. resolvePathCase walks from the root or drive and asks findEntry
 * for each missing component. The two existence checks build on its result.
 */
#include "platform/pathcase.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// The entry of `folder` whose name equals `name` ignoring case; the exact
// spelling wins when both exist.
QString findEntry(const QString &folder, const QString &name)
{
    // An empty folder stands for the current directory, where the first component of a relative
    // path is looked up.
    const QDir dir(folder.isEmpty() ? u"."_s : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString match;
    // An exact match returns at once. Otherwise the first case-insensitive match in listing order
    // is kept.
    for (const QString &e : entries) {
        if (e == name)
            return e;
        if (match.isEmpty() && e.compare(name, Qt::CaseInsensitive) == 0)
            match = e;
    }
    return match;
}

} // namespace

QString resolvePathCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // The result always uses "/" as its separator once resolving is needed.
    const QString p = QDir::fromNativeSeparators(path);
    const bool trailing = p.endsWith(QLatin1Char('/'));
    QStringList parts = p.split(QLatin1Char('/'));
    QString done; // resolved prefix, ends in "/" unless empty
    int i = 0;
    // An absolute path keeps its root, and a drive such as "C:" keeps its drive; neither is looked
    // up.
    if (p.startsWith(QLatin1Char('/'))) {
        done = u"/"_s;
        i = 1;
    } else if (parts.size() > 1 && parts.first().size() == 2 && parts.first().at(1) == ':') {
        done = parts.first() + QLatin1Char('/');
        i = 1;
    }
    // Once a component is found in no spelling, every later one is copied as given.
    bool lost = false;
    for (; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // Empty parts from doubled slashes are dropped, so "a//b" comes back as "a/b".
        if (part.isEmpty())
            continue;
        QString name = part;
        // With only "data/datarsm/x.dat" on disk, "data/DATARSM/x.dat" resolves to
        // "data/datarsm/x.dat": "DATARSM" is found by findEntry and "x.dat" then exists as spelt.
        if (!lost && part != u"."_s && part != u".."_s) {
            const QString candidate = done + part;
            if (!QFileInfo::exists(candidate)) {
                const QString found = findEntry(done, part);
                if (found.isEmpty())
                    lost = true;
                else
                    name = found;
            }
        }
        done += name + QLatin1Char('/');
    }
    // A trailing slash stays only when the input had one, and the root "/" is never chopped.
    if (!trailing && done.endsWith(QLatin1Char('/')) && done.size() > 1)
        done.chop(1);
    return done;
}

bool fileExistsAnyCase(const QString &path)
{
    return QFileInfo(resolvePathCase(path)).isFile();
}

bool folderExistsAnyCase(const QString &path)
{
    return QFileInfo(resolvePathCase(path)).isDir();
}
