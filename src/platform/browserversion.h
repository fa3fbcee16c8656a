#pragma once

#include <QString>

#include <optional>

// A short text naming the generation of the system's internet library, shown
// in the online window's status strip: "IE 3" for version 1.0, "IE 4" for 1.1,
// "IE 5" for 1.2, "IE >5" for 1.3 and later minor numbers; "<Bilinmiyor>" for
// any other major number and when the version cannot be asked.
struct InternetLibraryVersion {
    quint32 major = 0;
    quint32 minor = 0;
};

QString browserVersionText(std::optional<InternetLibraryVersion> version);
// Asks the system; where there is no such library the answer is "<Bilinmiyor>".
QString browserVersionText();

// Whether a web browser / mail program can be handed an address: on Linux
// when "xdg-open" is on the search path, elsewhere the desktop always has one.
bool browserProgramAvailable();
