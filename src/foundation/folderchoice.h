#pragma once

#include <QString>

// The rules of the folder dialog: what its two fields start with, when they
// are valid, when the data field is filled in from the installation folder,
// and what the dialog enables.
struct FolderChoice {
    QString installText;
    QString dataText;
    bool installValid = false;
    bool dataValid = false;

    bool confirmEnabled() const { return installValid && dataValid; }
    // The focus moves to the data field when only it is wrong.
    bool focusOnData() const { return installValid && !dataValid; }
};

// Starting texts: the current installation folder, or the program's folder
// when it is shorter than two characters; the current data folder, or the
// program's folder + "DATA/" when it is empty. Then the data fill-in and the
// validation below.
FolderChoice openFolderChoice(const QString &installFolder, const QString &dataFolder,
                              const QString &programFolder, const QString &programName);

// After a folder choice of the installation field: fill in the data field and
// validate.
void installFolderChosen(FolderChoice &c, const QString &folder, const QString &programName);
void dataFolderChosen(FolderChoice &c, const QString &folder, const QString &programName);

// When the data field is empty and the installation folder holds "DATA", the
// data field becomes that folder + "DATA/".
void fillDataFromInstall(FolderChoice &c);
void validateFolderChoice(FolderChoice &c, const QString &programName);
