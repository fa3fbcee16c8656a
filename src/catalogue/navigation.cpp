#include "catalogue/navigation.h"

#include "foundation/text.h"

namespace catalogue
{

LinkAction classifyLink(const QString &target)
{
    if (target.size() >= 4) {
        if (target.startsWith(QLatin1String("[G]")))
            return {LinkAction::Group, target.mid(3)};
        if (target.startsWith(QLatin1String("[U]")))
            return {LinkAction::Product, target.mid(3)};
    }
    if (target.contains(QLatin1String("mailto:")) && target.contains(QLatin1Char('@'))) {
        const qsizetype colon = target.indexOf(QLatin1Char(':'));
        return {LinkAction::Mail, target.mid(colon + 1).trimmed()};
    }
    if (target.startsWith(QLatin1Char('#')) && target.size() > 1)
        return {LinkAction::Anchor, target.mid(1)};
    const QString address = target.trimmed();
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
        address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return {LinkAction::Web, address};
    return {};
}

CommandLink parseCommandLink(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QString first = toTurkishUpper(text.left(1));
    const QString rest = text.mid(1);
    if (first == QLatin1String("G"))
        return {CommandLink::Group, rest.trimmed()};
    if (first == QLatin1String("O"))
        return {CommandLink::Online, rest};
    if (first == QLatin1String("P"))
        return {CommandLink::Mail, rest};
    if (first == QLatin1String("U"))
        return {CommandLink::Product, rest.trimmed()};
    if (first == QStringLiteral("İ"))
        return {CommandLink::Web, rest};
    return {};
}

} // namespace catalogue
