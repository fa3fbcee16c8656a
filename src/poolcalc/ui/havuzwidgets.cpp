/*
 * Implements the calculation window's small widgets: caption colour and style parsing with
 * CaptionLabel, the numeric CalcBox, and StepListDelegate. The delegate paints the step list from
 * each row's display text and its VisibleRole and DoneRole data. CaptionLabel and CalcBox each
 * keep a base state (font and palette, or the number and its format) and rebuild what is shown
 * from it on every change, so repeated calls do not pile up.
 */
#include "poolcalc/ui/havuzwidgets.h"

#include "foundation/numfmt.h"
#include "foundation/typednumber.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>

#include <cmath>

// --------------------------------------------------------------------------
// Captions

QColor captionColor(const QString &name)
{
    // Keys are lower case because the lookup below lowers the name first; the static table is
    // built on the first call.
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
    // A name starting with '$' is read as hex with red in the lowest byte: "$000080FF" gives red
    // 0xFF, green 0x80 and blue 0. Text that is not hex gives an invalid colour.
    if (key.startsWith(QLatin1Char('$'))) {
        // $00BBGGRR
        bool ok = false;
        const uint v = key.mid(1).toUInt(&ok, 16);
        if (!ok)
            return {};
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    // Unknown names yield a default QColor, which is invalid; setCaption tests isValid and leaves
    // the palette colour unchanged in that case.
    return named.value(key);
}

LabelStyle parseLabelStyle(const QString &caption, QString *text)
{
    LabelStyle style;
    // Character code 2 separates the style fields from the visible text; a caption without it is
    // shown whole with the default style.
    const qsizetype mark = caption.indexOf(QChar(2));
    if (mark < 0) {
        if (text)
            *text = caption;
        return style;
    }
    if (text)
        *text = caption.mid(mark + 1);
    // For example, "Arial,10,clBlue,clWhite,clGray,bu" before the mark gives Arial, 10 points,
    // blue text, a white background, bold and underline. Absent fields read as empty, so their
    // values stay at the defaults.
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
    // The font and palette present at construction are the base that every setCaption starts from.
    m_baseFont = font();
    m_basePalette = palette();
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void CaptionLabel::setCaption(const QString &caption)
{
    // Skipped only when the caption is unchanged and some text has already been set; QLabel's
    // initial null text forces the first call through.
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
    // Auto-fill is switched off for a caption without a background, so an earlier caption's fill
    // does not remain.
    setAutoFillBackground(s.background.isValid());
    if (s.background.isValid())
        p.setColor(QPalette::Window, s.background);
    setPalette(p);
    setText(visible);
}

// --------------------------------------------------------------------------
// Numeric boxes

CalcBox::CalcBox(const QString &boxName, QWidget *parent) : QLineEdit(parent), m_name(boxName)
{
    setObjectName(boxName);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(24);
    // Only a number can be typed: digits, a sign, a full stop or a comma, so
    // that 1,5 and 1.5 both mean one and a half whatever the locale.
    const QString separators =
        QRegularExpression::escape(QStringLiteral(".,") + QString(num::decimalSeparator()) +
                                   QString(num::thousandSeparator()));
    // The validator accepts an optional '-', then digits, '.', ',' and the locale's decimal and
    // thousand separators, escaped so they are literal inside the bracket class.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9%1]*").arg(separators)), this));
    showValue();
}

bool CalcBox::parseText(const QString &text, double *out)
{
    return readTypedNumber(text, out);
}

void CalcBox::setValue(double v)
{
    // While the box is being edited only m_value is stored; the text being typed stays until focus
    // leaves.
    if (v == m_value && !text().isEmpty())
        return;
    m_value = v;
    if (!m_editing)
        showValue();
}

void CalcBox::setDisplayFormat(const QString &format)
{
    if (format == m_format)
        return;
    m_format = format;
    if (!m_editing)
        showValue();
}

void CalcBox::setResult(bool readOnly)
{
    // The resultSet property is false on a new box, so the first call always sets the read-only
    // state and the style sheet.
    if (isReadOnly() == readOnly && property("resultSet").toBool())
        return;
    setProperty("resultSet", true);
    setReadOnly(readOnly);
    setStyleSheet(readOnly ? QStringLiteral("QLineEdit { background: #00FF00; color: black; }")
                           : QString());
}

void CalcBox::showValue()
{
    setText(num::formatFloat(m_format, m_value));
    // The cursor goes to the start so a long formatted number shows its leading digits.
    setCursorPosition(0);
}

void CalcBox::focusInEvent(QFocusEvent *e)
{
    // A read-only box never enters editing, so its formatted text stays and leaving it emits
    // nothing.
    m_editing = !isReadOnly();
    m_entered = m_value;
    // Up to ten decimals, with no grouping in the format, replace the display format while
    // editing.
    if (m_editing)
        setText(num::formatFloat(QStringLiteral("0.##########"), m_value));
    QLineEdit::focusInEvent(e);
    if (m_editing)
        selectAll();
}

void CalcBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (!m_editing)
        return;
    m_editing = false;
    // On unreadable text, typed falls back to the held value. That equals m_entered when no
    // setValue came during editing, so nothing is emitted. m_value is left unchanged; the new
    // number comes back only through setValue.
    double typed = m_value;
    if (!parseText(text(), &typed))
        typed = m_value; // unreadable text: the box keeps its value
    showValue();
    if (typed != m_entered)
        Q_EMIT edited(m_name, typed);
}

// --------------------------------------------------------------------------
// Step list

QPixmap StepListDelegate::doneIcon()
{
    // Drawn fresh on each call: a green disc with a white tick, shown for a finished step.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 170, 0));
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QPainterPath tick;
    tick.moveTo(4.5, 8.5);
    tick.lineTo(7, 11);
    tick.lineTo(11.5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return pm;
}

QPixmap StepListDelegate::openIcon()
{
    // An amber disc with a short vertical stroke and a dot below it, shown for a step still open.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 200, 0));
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(120, 80, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
    p.drawPoint(QPointF(8, 11.5));
    return pm;
}

QSize StepListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height is the font height plus 6, but at least 20 so the 16-pixel icon fits; a 16-pixel
    // font gives 22.
    return {120, qMax(20, option.fontMetrics.height() + 6)};
}

void StepListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const bool visible = index.data(VisibleRole).toBool();
    const bool done = index.data(DoneRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = selected && (option.state & QStyle::State_HasFocus);
    // Three colour schemes: a navy background when unselected, white when selected without focus,
    // and blue when selected with focus. Rows that are not visible get the muted foreground of
    // each scheme.
    QColor back(0, 0, 128), fore = visible ? QColor(0, 255, 255) : QColor(0, 128, 128);
    if (focused) {
        back = QColor(0, 0, 255);
        fore = visible ? QColor(255, 255, 255) : QColor(192, 192, 192);
    } else if (selected) {
        back = QColor(255, 255, 255);
        fore = visible ? QColor(0, 160, 0) : QColor(192, 192, 192);
    }
    painter->save();
    painter->fillRect(option.rect, back);
    // The 16-pixel icon sits 3 pixels from the left edge and is centred vertically (top at centre
    // minus 7), inside the 24-pixel indent that the text leaves.
    const QRect iconRect(option.rect.left() + 3, option.rect.center().y() - 7, 16, 16);
    if (visible)
        painter->drawPixmap(iconRect, done ? doneIcon() : openIcon());
    QString text = index.data(Qt::DisplayRole).toString();
    // A first character with code 35 or less is removed before drawing; the model's text keeps it.
    if (!text.isEmpty() && text.at(0).unicode() <= 35)
        text.remove(0, 1); // the first character is the section's code
    painter->setPen(fore);
    QFont f = option.font;
    // Selected rows are drawn bold.
    f.setBold(selected);
    painter->setFont(f);
    const QRect textRect = option.rect.adjusted(24, 0, -2, 0);
    // The text is elided at the right to fit the width left after the icon indent and a 2-pixel
    // margin.
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    // restore undoes the pen and font set here, so the next row paints from the view's own
    // settings.
    painter->restore();
}
