/*
 * A line edit for one numeric value. m_value holds the number, which is shown through m_format
 * while the box is not being edited. The focus handlers switch between the formatted text and the
 * plain number. On leaving, the box parses the typed text and emits edited only when that number
 * differs from the one held on entry.
 */
#include "poolcalc/ui/calcbox.h"

#include "foundation/numfmt.h"
#include "foundation/typednumber.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

#include <cmath>

using namespace Qt::StringLiterals;

CalcBox::CalcBox(const QString &boxName, QWidget *parent) : QLineEdit(parent), m_name(boxName)
{
    setObjectName(boxName);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(24);
    // Only a number can be typed: digits, a sign, a full stop or a comma, so
    // that 1,5 and 1.5 both mean one and a half whatever the locale.
    const QString separators =
        QRegularExpression::escape(u".,"_s + QString(num::decimalSeparator()) +
                                   QString(num::thousandSeparator()));
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"-?[0-9%1]*"_s.arg(separators)), this));
    showValue();
}

bool CalcBox::parseText(const QString &text, double *out)
{
    return readTypedNumber(text, out);
}

void CalcBox::setValue(double v)
{
    // An unchanged value is skipped only when some text is already shown. While the box is being
    // edited only m_value changes, so the user's typing is not overwritten.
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
    // The resultSet property makes the first call always apply the style sheet, even when the
    // read-only state already matches.
    if (isReadOnly() == readOnly && property("resultSet").toBool())
        return;
    setProperty("resultSet", true);
    setReadOnly(readOnly);
    setStyleSheet(readOnly ? u"QLineEdit { background: #00FF00; color: black; }"_s
                           : QString());
}

void CalcBox::showValue()
{
    setText(num::formatFloat(m_format, m_value));
    setCursorPosition(0);
}

void CalcBox::focusInEvent(QFocusEvent *e)
{
    m_editing = !isReadOnly();
    m_entered = m_value;
    // Shows the plain number with up to ten decimals in place of the display format.
    if (m_editing)
        setText(num::formatFloat(u"0.##########"_s, m_value));
    QLineEdit::focusInEvent(e);
    // Selecting after the base handler keeps the whole text selected, ready to be typed over.
    if (m_editing)
        selectAll();
}

void CalcBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (!m_editing)
        return;
    m_editing = false;
    double typed = m_value;
    // m_value itself is not changed here: showValue redraws the value held before editing, and the
    // typed number reaches the box only through a later setValue.
    if (!parseText(text(), &typed))
        typed = m_value; // unreadable text: the box keeps its value
    showValue();
    // The comparison is with the value held at focus-in, so typing "2,0" into a box holding 2
    // emits nothing.
    if (typed != m_entered)
        Q_EMIT edited(m_name, typed);
}
