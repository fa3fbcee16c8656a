#include "platform/browserversion.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString browserVersionText(std::optional<InternetLibraryVersion> version)
{
    if (!version || version->major != 1)
        return u"<Bilinmiyor>"_s;
    switch (version->minor) {
    case 0:
        return u"IE 3"_s;
    case 1:
        return u"IE 4"_s;
    case 2:
        return u"IE 5"_s;
    default:
        return u"IE >5"_s;
    }
}

QString browserVersionText()
{
    // The version query exists only in the Windows internet library, which
    // this program does not load: the query fails everywhere.
    return browserVersionText(std::nullopt);
}

bool browserProgramAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty();
#else
    return true;
#endif
}
