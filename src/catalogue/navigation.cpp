/*
 * Maps a clicked page link and an online-service command text to an action kind plus argument;
 * patterns are tested in a fixed order, the first match wins, and no match gives None.
 */
#include "catalogue/navigation.h"

#include "foundation/text.h"

using namespace Qt::StringLiterals;

namespace catalogue
{

LinkAction classifyLink(const QString &target)
{
    // The size check keeps a bare "[G]" or "[U]" from matching, so a Group or Product action
    // always carries a code; "[U]A12" gives Product "A12".
    if (target.size() >= 4) {
        if (target.startsWith(u"[G]"_s))
            return {LinkAction::Group, target.mid(3)};
        if (target.startsWith(u"[U]"_s))
            return {LinkAction::Product, target.mid(3)};
    }
    if (target.contains(u"mailto:"_s) && target.contains(QLatin1Char('@'))) {
        const qsizetype colon = target.indexOf(QLatin1Char(':'));
        return {LinkAction::Mail, target.mid(colon + 1).trimmed()};
    }
    if (target.startsWith(QLatin1Char('#')) && target.size() > 1)
        return {LinkAction::Anchor, target.mid(1)};
    const QString address = target.trimmed();
    if (address.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
        address.startsWith(u"https://"_s, Qt::CaseInsensitive) ||
        address.startsWith(u"www."_s, Qt::CaseInsensitive))
        return {LinkAction::Web, address};
    return {};
}

CommandLink parseCommandLink(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Turkish upper-casing turns a lower-case dotted "i" into "İ", so it also selects Web; only
    // Group and Product arguments are trimmed.
    const QString first = toTurkishUpper(text.left(1));
    const QString rest = text.mid(1);
    if (first == u"G"_s)
        return {CommandLink::Group, rest.trimmed()};
    if (first == u"O"_s)
        return {CommandLink::Online, rest};
    if (first == u"P"_s)
        return {CommandLink::Mail, rest};
    if (first == u"U"_s)
        return {CommandLink::Product, rest.trimmed()};
    if (first == u"İ"_s)
        return {CommandLink::Web, rest};
    return {};
}

} // namespace catalogue
