#pragma once

#include <QString>

// Process-wide start-up state. Folders are kept as native-style paths that end
// in a separator ("/" on Linux), so that `dataFolder + "urunler.dat"` works as
// the rest of the system expects.
struct AppState {
    QString installFolder;
    QString dataFolder;
    QString tempFolder;
    int catalogueLanguage = 0; // 0 Turkish, 1 English
    bool dataReady = false;
    bool webAvailable = false;
};

AppState &appState();
