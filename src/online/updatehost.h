#pragma once

#include <QString>

namespace online
{

// What applying an update package needs from the program around it: the
// catalogue tables closed and opened again, the main window disabled while
// files are replaced, its information line, and the group tree reloaded.
// The program hands its main window's; the command line and tests their own.
class UpdateHost
{
public:
    virtual ~UpdateHost() = default;

    virtual void closeCatalogue() = 0;
    virtual void reopenCatalogue() = 0;
    virtual void reloadTree() = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // The information line of the main window.
    virtual void setInfo(const QString &text) = 0;
    // Share of the package restored so far, 0 to 100.
    virtual void setProgress(int percent) { Q_UNUSED(percent); }

    // Around the choice of a package file: the slideshow waits.
    virtual void pauseSlideshow() {}
    virtual void resumeSlideshow() {}
    // Before a chosen package is applied: search results hidden, the slideshow
    // picture shown, the information line cleared, the window repainted.
    virtual void prepareForUpdate() {}
};

} // namespace online
