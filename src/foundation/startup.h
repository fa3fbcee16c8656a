#pragma once

#include <QSize>
#include <QString>

#include <functional>

// The start-up of the program in its order. Every step is a function so that
// the program installs its windows and tests install their own; the order,
// and where start-up stops, live here.
struct StartupSteps {
    std::function<void()> showSplash;
    // Finds the folders automatically; true when both were accepted.
    std::function<bool()> findFolders;
    // The folder dialog; true when confirmed.
    std::function<bool()> chooseFolders;
    // Moves the user off a data folder they must not write (an installed
    // program's shipped catalogue) onto their own copy; may offer the folder
    // dialog it is given. False when that failed: the folder dialog follows.
    std::function<bool(const std::function<bool()> &chooseFolders)> provideUserData;
    // Remembers the two folders ("Root", "Veriler").
    std::function<void(const QString &installFolder, const QString &dataFolder)> rememberFolders;
    // Reads the installation settings and sets up the help.
    std::function<void()> setupInstallation;
    std::function<QString()> tempFolder;
    // Hands the catalogue password to the store.
    std::function<void()> registerPassword;
    // Opens the catalogue store; false ends the program.
    std::function<bool()> openStore;
    std::function<void()> loadSettings;
    // Creates the in-memory line tables and what else the data module holds.
    std::function<void()> prepareDataModule;
    std::function<QSize()> screenSize;
    // Creates the long-lived windows.
    std::function<void()> createWindows;
};

enum class StartupResult {
    Running,          // the windows exist; run the event loop
    FoldersCancelled, // no folders: end at once, without a message
    StoreFailed,      // the catalogue could not be opened: end at once
};

// Runs the steps in order on appState(); a missing step is skipped. The
// screen check message goes through dialogs().
StartupResult runStartup(const StartupSteps &steps);

// The message of the screen check for a screen smaller than 800 x 600, or
// empty text.
QString screenCheckMessage(int width, int height);

// The steps of the core with their real implementations: folder search,
// settings store, installation settings and help folder, temporary folder,
// catalogue password and store, settings record, in-memory tables. The
// program adds its windows.
StartupSteps coreStartupSteps();

// The end of the data module: the help viewer detached, every table and the
// connection closed, the in-memory tables emptied.
void shutdownDataModule();
