/*
 * Splits a stored personal message, a colour name and a text separated by the first comma, into
 * what the message window shows. colourName and labelText split at the same comma, and colourValue
 * turns a colour identifier into 0xRRGGBB.
 */
#include "online/personalmessage.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace online
{

QString PersonalMessage::colourName(const QString &message)
{
    const qsizetype comma = message.indexOf(u',');
    return comma < 0 ? message : message.left(comma);
}

QString PersonalMessage::labelText(const QString &message)
{
    const qsizetype comma = message.indexOf(u',');
    if (comma < 0)
        return {};
    QString text = message.mid(comma + 1);
    // Both breaks and separators end up as line breaks, because the message window turns character
    // 1 into '\n'.
    text.replace(QChar(0xB6), u'\n');
    text.replace(u'|', QChar(1));
    return text;
}

quint32 PersonalMessage::colourValue(const QString &name)
{
    // Keys are lower case because the lookup lower-cases the name first.
    static const QHash<QString, quint32> colours{
        {u"clblack"_s, 0x000000},   {u"clmaroon"_s, 0x800000}, {u"clgreen"_s, 0x008000},
        {u"clolive"_s, 0x808000},   {u"clnavy"_s, 0x000080},   {u"clpurple"_s, 0x800080},
        {u"clteal"_s, 0x008080},    {u"clgray"_s, 0x808080},   {u"clsilver"_s, 0xC0C0C0},
        {u"clred"_s, 0xFF0000},     {u"cllime"_s, 0x00FF00},   {u"clyellow"_s, 0xFFFF00},
        {u"clblue"_s, 0x0000FF},    {u"clfuchsia"_s, 0xFF00FF}, {u"claqua"_s, 0x00FFFF},
        {u"clwhite"_s, 0xFFFFFF},   {u"clmoneygreen"_s, 0xC0DCC0}, {u"clskyblue"_s, 0xA6CAF0},
        {u"clcream"_s, 0xFFFBF0},   {u"clmedgray"_s, 0xA0A0A4}, {u"clltgray"_s, 0xC0C0C0},
        {u"cldkgray"_s, 0x808080},
    };
    // Trimming and lower-casing make " clYellow" and "CLYELLOW" find the same entry.
    const QString key = name.trimmed().toLower();
    const auto it = colours.constFind(key);
    if (it != colours.cend())
        return *it;
    // "$" followed by at most eight hex digits; longer texts fall through to white.
    if (key.startsWith(u'$') && key.size() <= 9) {
        bool ok = false;
        // Swaps the low and third bytes and drops the top byte: "$00FFFF" gives 0x00FFFF, which
        // returns as 0xFFFF00.
        const quint32 bgr = key.mid(1).toUInt(&ok, 16);
        if (ok)
            return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    }
    // An unknown name or hex text that does not parse gives white.
    return White;
}

} // namespace online
