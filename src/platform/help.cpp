/*
 * Finds and shows help pages. A folder set once with setHelpFolder() holds HTML topics, named by
 * context number or by form name, and an index page. The show functions resolve a topic there and
 * pass its path to the installed viewer, and show a message instead when either the topic or the
 * viewer is missing.
 */
#include "platform/help.h"

#include "platform/dialogs.h"
#include "platform/pathcase.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// Function-local statics give the folder and the viewer one instance each; the setters write them
// and the show functions read them.
QString &folderSlot()
{
    static QString folder;
    return folder;
}

HelpViewer &viewerSlot()
{
    static HelpViewer viewer;
    return viewer;
}

} // namespace

QString helpMissingMessage()
{
    return u"Can not show help file because HHCtrl.OCX not installed."_s;
}

QString helpFolderFor(const QString &programFolder, const QString &dataFolder)
{
    // Both folders must end with a separator, since the names are joined without one; when neither
    // help folder exists, the sibling path is still returned.
    const QString own = resolvePathCase(programFolder + u"ORVAKKATALOG.help"_s);
    if (QFileInfo(own).isDir())
        return QDir::cleanPath(own) + QLatin1Char('/');
    const QString sibling = resolvePathCase(dataFolder + u"../ORVAKKATALOG.help"_s);
    return QDir::cleanPath(sibling) + QLatin1Char('/');
}

void setHelpFolder(const QString &folder)
{
    folderSlot() = folder;
}

QString helpFolder()
{
    return folderSlot();
}

QString helpTopicFile(const QString &folder, int context)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Context 42 gives "42.html". A context of 0 or less, or a missing page, falls back to
    // index.html; with no index the result is empty.
    if (context >= 1) {
        const QString topic = resolvePathCase(base + QString::number(context) + ".html");
        if (QFileInfo(topic).isFile())
            return topic;
    }
    const QString index = resolvePathCase(base + u"index.html"_s);
    return QFileInfo(index).isFile() ? index : QString();
}

QString helpTopicFile(const QString &folder, const QStringList &keys)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString &key : keys) {
        bool number = false;
        const int context = key.toInt(&number);
        // Numeric keys below 1, such as "0" or "-3", and empty keys are skipped; "FrmMain" looks
        // for "frmmain.html".
        if (number ? context < 1 : key.isEmpty())
            continue;
        // Form names become file names: letters and digits only.
        bool plain = !key.isEmpty();
        for (const QChar c : key)
            plain = plain && c.isLetterOrNumber() && c.unicode() < 128;
        if (!plain)
            continue;
        const QString topic = resolvePathCase(base + key.toLower() + u".html"_s);
        if (QFileInfo(topic).isFile())
            return topic;
    }
    // When no key matched, the result is the index page, or nothing.
    return helpTopicFile(folder, 0);
}

void setHelpViewer(HelpViewer viewer)
{
    viewerSlot() = std::move(viewer);
}

void showHelpContext(int context)
{
    const QString topic = helpTopicFile(folderSlot(), context);
    if (topic.isEmpty() || !viewerSlot()) {
        dialogs().showInfo(helpMissingMessage());
        return;
    }
    viewerSlot()(topic);
}

void showHelpTopic(const QStringList &keys)
{
    const QString topic = helpTopicFile(folderSlot(), keys);
    if (topic.isEmpty() || !viewerSlot()) {
        dialogs().showInfo(helpMissingMessage());
        return;
    }
    viewerSlot()(topic);
}

void showHelp()
{
    showHelpContext(0);
}
