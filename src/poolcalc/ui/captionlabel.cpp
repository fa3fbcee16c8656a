#include "poolcalc/ui/captionlabel.h"

#include <QHash>

QColor captionColor(const QString &name)
{
    static const QHash<QString, QColor> named = {
        {QStringLiteral("clblack"), QColor(0, 0, 0)},
        {QStringLiteral("clmaroon"), QColor(128, 0, 0)},
        {QStringLiteral("clgreen"), QColor(0, 128, 0)},
        {QStringLiteral("clolive"), QColor(128, 128, 0)},
        {QStringLiteral("clnavy"), QColor(0, 0, 128)},
        {QStringLiteral("clpurple"), QColor(128, 0, 128)},
        {QStringLiteral("clteal"), QColor(0, 128, 128)},
        {QStringLiteral("clgray"), QColor(128, 128, 128)},
        {QStringLiteral("clsilver"), QColor(192, 192, 192)},
        {QStringLiteral("clred"), QColor(255, 0, 0)},
        {QStringLiteral("cllime"), QColor(0, 255, 0)},
        {QStringLiteral("clyellow"), QColor(255, 255, 0)},
        {QStringLiteral("clblue"), QColor(0, 0, 255)},
        {QStringLiteral("clfuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("claqua"), QColor(0, 255, 255)},
        {QStringLiteral("clwhite"), QColor(255, 255, 255)},
        {QStringLiteral("clbtnface"), QColor(212, 208, 200)},
    };
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return {};
    if (key.startsWith(QLatin1Char('$'))) {
        // $00BBGGRR
        bool ok = false;
        const uint v = key.mid(1).toUInt(&ok, 16);
        if (!ok)
            return {};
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
    const QStringList parts = caption.left(mark).split(QLatin1Char(','));
    style.family = parts.value(0).trimmed();
    style.pointSize = parts.value(1).trimmed().toInt();
    style.text = captionColor(parts.value(2));
    style.background = captionColor(parts.value(3));
    const QString flags = parts.value(5).trimmed().toLower();
    style.bold = flags.contains(QLatin1Char('b'));
    style.italic = flags.contains(QLatin1Char('i'));
    style.underline = flags.contains(QLatin1Char('u'));
    return style;
}

CaptionLabel::CaptionLabel(QWidget *parent) : QLabel(parent)
{
    m_baseFont = font();
    m_basePalette = palette();
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void CaptionLabel::setCaption(const QString &caption)
{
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
    setAutoFillBackground(s.background.isValid());
    if (s.background.isValid())
        p.setColor(QPalette::Window, s.background);
    setPalette(p);
    setText(visible);
}
