/*
 * Turns a caption string with an optional style prefix into a styled label. captionColor resolves
 * colour names and $-hex values. parseLabelStyle splits the prefix at character 2 into font, size,
 * colours and flags. CaptionLabel::setCaption applies that style on top of the font and palette
 * the label had when it was built.
 */
#include "poolcalc/ui/captionlabel.h"

#include <QHash>

using namespace Qt::StringLiterals;

QColor captionColor(const QString &name)
{
    static const QHash<QString, QColor> named = {
        {u"clblack"_s, QColor(0, 0, 0)},
        {u"clmaroon"_s, QColor(128, 0, 0)},
        {u"clgreen"_s, QColor(0, 128, 0)},
        {u"clolive"_s, QColor(128, 128, 0)},
        {u"clnavy"_s, QColor(0, 0, 128)},
        {u"clpurple"_s, QColor(128, 0, 128)},
        {u"clteal"_s, QColor(0, 128, 128)},
        {u"clgray"_s, QColor(128, 128, 128)},
        {u"clsilver"_s, QColor(192, 192, 192)},
        {u"clred"_s, QColor(255, 0, 0)},
        {u"cllime"_s, QColor(0, 255, 0)},
        {u"clyellow"_s, QColor(255, 255, 0)},
        {u"clblue"_s, QColor(0, 0, 255)},
        {u"clfuchsia"_s, QColor(255, 0, 255)},
        {u"claqua"_s, QColor(0, 255, 255)},
        {u"clwhite"_s, QColor(255, 255, 255)},
        {u"clbtnface"_s, QColor(212, 208, 200)},
    };
    // Names are matched after trimming and lowering, so " clBlue " finds "clblue"; an unknown name
    // returns the hash's default, which is an invalid QColor.
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return {};
    if (key.startsWith(QLatin1Char('$'))) {
        // $00BBGGRR
        bool ok = false;
        const uint v = key.mid(1).toUInt(&ok, 16);
        if (!ok)
            return {};
        // The lowest byte is red: "$00FF0000" gives v = 0xFF0000, so red 0, green 0 and blue 255.
        // Text that is not hex, or that overflows uint, fails toUInt and gives an invalid colour.
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    return named.value(key);
}

LabelStyle parseLabelStyle(const QString &caption, QString *text)
{
    LabelStyle style;
    const qsizetype mark = caption.indexOf(QChar(2));
    if (mark < 0) {
        if (text)
            *text = caption;
        return style;
    }
    if (text)
        *text = caption.mid(mark + 1);
    // Missing fields read as empty through QStringList::value. A size that is absent or not a
    // number becomes 0 and is ignored later, and absent colours are invalid.
    const QStringList parts = caption.left(mark).split(QLatin1Char(','));
    style.family = parts.value(0).trimmed();
    style.pointSize = parts.value(1).trimmed().toInt();
    style.text = captionColor(parts.value(2));
    style.background = captionColor(parts.value(3));
    const QString flags = parts.value(5).trimmed().toLower();
    // A flag letter counts anywhere in the sixth field, so "bi" gives bold and italic.
    style.bold = flags.contains(QLatin1Char('b'));
    style.italic = flags.contains(QLatin1Char('i'));
    style.underline = flags.contains(QLatin1Char('u'));
    return style;
}

CaptionLabel::CaptionLabel(QWidget *parent) : QLabel(parent)
{
    // The base font and palette are captured once, so each caption starts from them rather than
    // from the previous caption's style.
    m_baseFont = font();
    m_basePalette = palette();
    // Plain text format keeps any markup in a caption from being rendered.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void CaptionLabel::setCaption(const QString &caption)
{
    // QLabel's text starts null, so the first call is applied even when the caption equals the
    // empty m_caption.
    if (caption == m_caption && !text().isNull())
        return;
    m_caption = caption;
    QString visible;
    const LabelStyle s = parseLabelStyle(caption, &visible);
    QFont f = m_baseFont;
    if (!s.family.isEmpty())
        f.setFamily(s.family); // a missing font falls back to what the system has
    if (s.pointSize > 0)
        f.setPointSize(s.pointSize);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    setFont(f);
    QPalette p = m_basePalette;
    if (s.text.isValid())
        p.setColor(QPalette::WindowText, s.text);
    // The background is filled only for a valid colour; otherwise the parent widget shows through.
    setAutoFillBackground(s.background.isValid());
    if (s.background.isValid())
        p.setColor(QPalette::Window, s.background);
    setPalette(p);
    setText(visible);
}
