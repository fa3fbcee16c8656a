/*
 * Reads the installation's ini file over the built-in defaults and keeps one process-wide copy of
 * the settings. loadInstallSettings finds the file without regard to case and fills only keys that
 * hold non-blank text. installSettings hands out a static instance that callers fill once the
 * folder is known.
 */
#include "platform/installsettings.h"

#include "platform/pathcase.h"

#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace
{

// A key that is absent or only whitespace keeps the default. A present value is stored trimmed, so
// "  x " gives "x".
void readInto(const QSettings &ini, const char *key, QString &value)
{
    const QVariant v = ini.value(QLatin1String(key));
    if (v.isValid() && !v.toString().trimmed().isEmpty())
        value = v.toString().trimmed();
}

} // namespace

InstallSettings loadInstallSettings(const QString &installFolder)
{
    InstallSettings s;
    // The folder is joined as given, so it must end in a separator: "/opt/orvak/" gives
    // "/opt/orvak/orvak.ini".
    const QString path = resolvePathCase(installFolder + u"orvak.ini"_s);
    if (installFolder.isEmpty() || !QFileInfo(path).isFile())
        return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(u"ORVAK"_s);
    readInto(ini, "WebSite", s.webSite);
    readInto(ini, "Email", s.email);
    readInto(ini, "OrderAddress", s.orderAddress);
    readInto(ini, "OnlineIndex", s.onlineIndexAddress);
    readInto(ini, "CompanyName", s.companyName);
    readInto(ini, "CompanyNameEnglish", s.companyNameEnglish);
    readInto(ini, "CompanyFullName", s.companyFullName);
    readInto(ini, "CataloguePassword", s.cataloguePassword);
    readInto(ini, "MailCommand", s.mailCommand);
    readInto(ini, "InstallationId", s.installationId);
    return s;
}

InstallSettings &installSettings()
{
    static InstallSettings s;
    return s;
}
