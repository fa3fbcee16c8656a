#include "platform/browserversion.h"

#include <QStandardPaths>

QString browserVersionText(std::optional<InternetLibraryVersion> version)
{
    if (!version || version->major != 1)
        return QStringLiteral("<Bilinmiyor>");
    switch (version->minor) {
    case 0:
        return QStringLiteral("IE 3");
    case 1:
        return QStringLiteral("IE 4");
    case 2:
        return QStringLiteral("IE 5");
    default:
        return QStringLiteral("IE >5");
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
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#else
    return true;
#endif
}
