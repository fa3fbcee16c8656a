#include "offers/ui/numberfield.h"

namespace offers
{

NumberField::NumberField(QWidget *parent, const QString &name, int decimals)
    : QDoubleSpinBox(parent)
{
    setObjectName(name);
    setDecimals(decimals);
    setRange(-1e12, 1e12);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
}

QString NumberField::textFromValue(double value) const
{
    QString text = locale().toString(value, 'f', decimals());
    const QString point = locale().decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

} // namespace offers
