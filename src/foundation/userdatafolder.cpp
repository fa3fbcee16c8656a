/*
 * Decides whether the start-up data folder lies inside a protected installation. If so, it copies
 * the shipped catalogue into the user's folder and switches appState() to the copy.
 * copyShippedCatalogue() gathers every file of the data folder's sibling folders and copies
 * ordinary files first and the four key tables last, each through copyFile(). It then checks the
 * result with isDataFolder(). provideUserDataFolder() joins these steps, reports failures through
 * dialogs() and offers the folder chooser after a new copy.
 */
#include "foundation/userdatafolder.h"

#include "foundation/appstate.h"
#include "foundation/folders.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// The tables the data-folder test looks for.
const QStringList &keyTables()
{
    // The names are lower case, and candidates are lower-cased before the lookup, so the match
    // ignores case.
    static const QStringList names = {u"urunler.dat"_s, u"urungrp.dat"_s, u"gruplar.dat"_s,
                                      u"gruprsm.dat"_s};
    return names;
}

bool isHelpFolder(const QString &name)
{
    // These two folders are never copied; the match ignores case.
    return name.compare(u"ORVAK.help"_s, Qt::CaseInsensitive) == 0 ||
           name.compare(u"ORVAKKatalog.help"_s, Qt::CaseInsensitive) == 0;
}

QString canonicalFolder(const QString &path)
{
    // The result is empty when the path does not exist. Otherwise the trailing slash stops the
    // prefix test in needsUserDataCopy from taking "/opt/app2/" as lying inside "/opt/app".
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : ensureTrailingSlash(canonical);
}

struct PendingFile {
    QString source;
    QString target;
};

// Copies one file unless the target exists: under a temporary name first, then
// renamed into place, and made writable for the user.
bool copyFile(const PendingFile &file, QString *error)
{
    // An existing target counts as done, which keeps the user's files and lets a broken-off copy
    // resume.
    if (QFileInfo::exists(file.target))
        return true;
    const QString partial = file.target + u".kopyalaniyor"_s;
    // A partial file left by an earlier broken-off run is cleared first, since QFile::copy does
    // not overwrite.
    QFile::remove(partial);
    if (!QFile::copy(file.source, partial)) {
        *error = QDir::toNativeSeparators(file.target);
        QFile::remove(partial);
        return false;
    }
    QFile copy(partial);
    // Owner read and write are added so copies of read-only shipped files can be changed.
    copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!copy.rename(file.target)) {
        *error = QDir::toNativeSeparators(file.target);
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace

bool needsUserDataCopy(const QString &installFolder, const QString &dataFolder,
                       bool installedLayout, bool installWritable)
{
    // A folder that is not an installed layout and is writable is used as it is. Otherwise a copy
    // is needed only when the data folder lies under the install folder, as with install
    // "/opt/app/" and data "/opt/app/DATA/".
    if (!installedLayout && installWritable)
        return false;
    const QString install = canonicalFolder(installFolder);
    const QString data = canonicalFolder(dataFolder);
    // If either folder does not exist, no copy is asked for.
    return !install.isEmpty() && !data.isEmpty() && data.startsWith(install);
}

UserDataCopy copyShippedCatalogue(const QString &shippedDataFolder, const QString &userRoot)
{
    UserDataCopy result;
    const QDir shipped(shippedDataFolder);
    const QString name = shipped.dirName();
    const QString root = ensureTrailingSlash(QDir::cleanPath(userRoot));
    // The data folder keeps the shipped folder's name under the user root.
    result.dataFolder = root + name + u'/';
    if (isDataFolder(result.dataFolder)) {
        result.outcome = UserDataCopy::Outcome::Reused;
        return result;
    }

    // Every file to copy, the catalogue tables of the data folder last;
    // folders (empty ones too) are made on the way.
    QList<PendingFile> files;
    QList<PendingFile> tables;
    QString failed;
    // The siblings come from the shipped folder's parent, hidden ones included.
    QDir parent(shipped.absolutePath());
    parent.cdUp();
    const QStringList folders = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &folder : folders) {
        if (isHelpFolder(folder))
            continue;
        const QString from = parent.absoluteFilePath(folder);
        const QString to = root + folder;
        // A folder that cannot be made stops the walk, and its native path becomes the error.
        if (!QDir().mkpath(to)) {
            failed = QDir::toNativeSeparators(to);
            break;
        }
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString target = to + u'/' + QDir(from).relativeFilePath(entry.filePath());
            if (entry.isDir()) {
                if (!QDir().mkpath(target)) {
                    failed = QDir::toNativeSeparators(target);
                    break;
                }
            } else if (folder == name && entry.absolutePath() == QDir(from).absolutePath() &&
                       keyTables().contains(entry.fileName().toLower())) {
                tables.append({entry.filePath(), target});
            } else {
                files.append({entry.filePath(), target});
            }
        }
        if (!failed.isEmpty())
            break;
    }
    for (const QList<PendingFile> *list : {&files, &tables}) {
        for (const PendingFile &file : *list) {
            // After the first failure, the remaining files are skipped.
            if (failed.isEmpty() && !copyFile(file, &failed))
                break;
        }
    }
    if (!failed.isEmpty()) {
        result.error = u"Katalog verileri \"%1\" klasörüne kopyalanamadı: \"%2\" yazılamadı."_s.arg(
            QDir::toNativeSeparators(root), failed);
        return result;
    }
    // A copy that completes but still fails the data-folder test is reported as an error, and the
    // outcome stays Failed.
    if (!isDataFolder(result.dataFolder)) {
        result.error = u"Katalog verileri \"%1\" klasörüne kopyalandı, ama kopya bir veri "
                       u"klasörü değil."_s.arg(QDir::toNativeSeparators(result.dataFolder));
        return result;
    }
    result.outcome = UserDataCopy::Outcome::Copied;
    return result;
}

QString userDataCopiedQuestion(const QString &dataFolder)
{
    return u"Katalog verileri ilk açılış için kullanıcı klasörünüze kopyalandı:\r\n\r\n%1\r\n\r\n"
           u"Kaydedilen hesaplar, proformalar ve ayarlar bu klasörde tutulur. Başka bir veri "
           u"klasörü (örneğin ortak bir klasör) seçmek ister misiniz?"_s.arg(
               QDir::toNativeSeparators(dataFolder));
}

bool provideUserDataFolder(const QString &userRoot, bool installedLayout,
                           const std::function<bool()> &chooseFolders)
{
    AppState &state = appState();
    // The found folders are kept only when both the install folder and the data folder are
    // writable.
    const bool writable =
        QFileInfo(state.installFolder).isWritable() && QFileInfo(state.dataFolder).isWritable();
    if (!needsUserDataCopy(state.installFolder, state.dataFolder, installedLayout, writable))
        return true;
    const UserDataCopy copy = copyShippedCatalogue(state.dataFolder, userRoot);
    if (copy.outcome == UserDataCopy::Outcome::Failed) {
        // On failure, appState() keeps the folders it was found with.
        dialogs().showError(copy.error);
        return false;
    }
    // The copy is set as the data folder when it is reused too, but only a new copy leads to the
    // question.
    state.dataFolder = copy.dataFolder;
    if (copy.outcome == UserDataCopy::Outcome::Copied &&
        dialogs().askYesNo(userDataCopiedQuestion(copy.dataFolder)) && chooseFolders) {
        const QString install = state.installFolder;
        // The chooser may have changed both folders; if it is cancelled, the install folder is
        // restored and the copy stays the data folder.
        if (!chooseFolders()) {
            state.installFolder = install;
            state.dataFolder = copy.dataFolder;
        }
    }
    return true;
}
