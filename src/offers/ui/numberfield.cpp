/*
 * Provides the plain numeric field used by the offer dialogs, a buttonless, right-aligned spin box
 * in the range ±1e12, and the discount row that pairs such a field with a kind combo.
 */
#include "offers/ui/numberfield.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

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

// Trailing zeros are trimmed only when the text has a decimal point. With 2 decimals, 12.50 shows
// as "12.5" and 3.00 as "3", while 100 keeps its zeros.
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

DiscountRow makeDiscountRow(QWidget *parent, const QString &amountName, const QString &kindName)
{
    DiscountRow d;
    d.row = new QWidget(parent);
    auto *line = new QHBoxLayout(d.row);
    line->setContentsMargins(0, 0, 0, 0);
    d.amount = new NumberField(d.row, amountName, 2);
    d.kind = new QComboBox(d.row);
    d.kind->setObjectName(kindName);
    // Index 0 is percent and index 1 is an amount, the order LineEditDialog uses as the discount
    // kind.
    d.kind->addItems({u"%"_s, u"€"_s});
    line->addWidget(d.amount, 1);
    line->addWidget(d.kind);
    return d;
}

} // namespace offers
