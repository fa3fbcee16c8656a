/*
 * Reads and writes single text values in the program's QSettings store, opening the store anew on
 * each call.
 */
#include "platform/registry.h"

#include <QSettings>

using namespace Qt::StringLiterals;

QString readRegistryValue(const QString &name)
{
    QSettings s(u"ORVAK"_s, u"PLANKOR2014"_s);
    if (s.status() != QSettings::NoError)
        return {};
    const QVariant v = s.value(name);
    // A value that cannot be read as text also gives empty text.
    return v.canConvert<QString>() ? v.toString() : QString();
}

void writeRegistryValue(const QString &name, const QString &value)
{
    QSettings s(u"ORVAK"_s, u"PLANKOR2014"_s);
    s.setValue(name, value);
    s.sync();
}
