#pragma once

#include <QString>

namespace online
{

// The personal message's text as stored: a colour name, a comma, the text.
// In the text "¶" stands for a line break and "|" separates the parts of the
// label (the character 1).
class PersonalMessage
{
public:
    // The text up to the first comma; the whole text when it has none.
    static QString colourName(const QString &message);
    // The text after the first comma with the breaks and separators in place;
    // empty when there is no comma.
    static QString labelText(const QString &message);
    // The colour (0xRRGGBB) a colour identifier names ("clYellow",
    // "clSkyBlue", "$00FFFF" as blue-green-red), white when it names none.
    static quint32 colourValue(const QString &name);
    static constexpr quint32 White = 0xFFFFFF;
};

} // namespace online
