/*
 * Keeps the folder dialog's state. Each entry point sets a field's text, may derive the data
 * folder from the installation folder, and then recomputes both validity flags. Validation always
 * runs last, so confirmEnabled and focusOnData follow the current texts.
 */
#include "foundation/folderchoice.h"

#include "foundation/folders.h"
#include "platform/pathcase.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

FolderChoice openFolderChoice(const QString &installFolder, const QString &dataFolder,
                              const QString &programFolder, const QString &programName)
{
    FolderChoice c;
    c.installText = installFolder.size() < 2 ? programFolder : installFolder;
    c.dataText = dataFolder.isEmpty() ? programFolder + u"DATA/"_s : dataFolder;
    fillDataFromInstall(c);
    validateFolderChoice(c, programName);
    return c;
}

void installFolderChosen(FolderChoice &c, const QString &folder, const QString &programName)
{
    // A chosen folder arrives with native separators. Converting them and appending "/" gives the
    // form that the folder tests and the data fill-in use.
    c.installText = ensureTrailingSlash(QDir::fromNativeSeparators(folder));
    fillDataFromInstall(c);
    validateFolderChoice(c, programName);
}

void dataFolderChosen(FolderChoice &c, const QString &folder, const QString &programName)
{
    c.dataText = ensureTrailingSlash(QDir::fromNativeSeparators(folder));
    validateFolderChoice(c, programName);
}

void fillDataFromInstall(FolderChoice &c)
{
    // Only an empty data field is filled, so choosing a new installation folder never overwrites a
    // data folder that is already set.
    if (!c.dataText.isEmpty() || c.installText.isEmpty())
        return;
    const QString data = resolvePathCase(ensureTrailingSlash(c.installText) + "DATA/");
    if (QFileInfo(data).isDir())
        c.dataText = data;
}

void validateFolderChoice(FolderChoice &c, const QString &programName)
{
    c.installValid = isInstallFolder(ensureTrailingSlash(c.installText), programName);
    c.dataValid = isDataFolder(ensureTrailingSlash(c.dataText));
}
