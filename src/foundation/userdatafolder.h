#pragma once

#include <QString>

#include <functional>

// An installed program keeps its shipped catalogue (the data folder "DATA" and
// its sibling folders beside the help) read-only below its installation
// prefix. A user works on a copy of it in their own application data folder,
// made on the first start; registers, saved documents and the settings record
// then live there.

// Whether the user must not work in `dataFolder`: it lies in the installation
// folder and that installation is the shared folder of an installed program
// (`installedLayout`) or is not writable for the user.
bool needsUserDataCopy(const QString &installFolder, const QString &dataFolder,
                       bool installedLayout, bool installWritable);

struct UserDataCopy {
    enum class Outcome { Copied, Reused, Failed };
    Outcome outcome = Outcome::Failed;
    QString dataFolder; // the user's data folder, ending in "/"
    QString error;      // why the copy failed (Turkish)
};

// Copies the shipped data folder and its sibling folders (every folder beside
// it except the help) into `userRoot`; the copy's data folder has the shipped
// folder's name. A valid data folder already there is reused as it is. Files
// already there are kept, so a user's registers and documents are never
// overwritten; each file is written under a temporary name and then renamed,
// and the four catalogue tables that make a data folder come last, so a copy
// broken off midway is not taken for a data folder and is completed by the
// next one. The copies are writable for the user.
UserDataCopy copyShippedCatalogue(const QString &shippedDataFolder, const QString &userRoot);

// The message that tells the user where their copy is and offers the folder
// dialog.
QString userDataCopiedQuestion(const QString &dataFolder);

// The start-up step on appState(): when the data folder found must not be
// worked in (see needsUserDataCopy), the user's copy in `userRoot` becomes
// the data folder, and after a new copy the user is told where and may choose
// another folder with `chooseFolders` (the folder dialog; when it is
// cancelled the copy stays). False when no copy could be made: the reason has
// been shown and the caller offers the folder dialog.
bool provideUserDataFolder(const QString &userRoot, bool installedLayout,
                           const std::function<bool()> &chooseFolders);
