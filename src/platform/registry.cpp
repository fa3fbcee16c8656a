#include "platform/registry.h"

#include <QSettings>

QString readRegistryValue(const QString &name)
{
    QSettings s(QStringLiteral("ORVAK"), QStringLiteral("PLANKOR2014"));
    if (s.status() != QSettings::NoError)
        return {};
    const QVariant v = s.value(name);
    return v.canConvert<QString>() ? v.toString() : QString();
}

void writeRegistryValue(const QString &name, const QString &value)
{
    QSettings s(QStringLiteral("ORVAK"), QStringLiteral("PLANKOR2014"));
    s.setValue(name, value);
    s.sync();
}
