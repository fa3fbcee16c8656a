#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QString>

namespace offers
{

// A number field of the line dialogs: shows at most `decimals` decimals and
// none that are zero ("0.##", "0.###"), right-aligned, without arrows.
// Negative values can be typed, so that saving can name them.
class NumberField : public QDoubleSpinBox
{
    Q_OBJECT
public:
    NumberField(QWidget *parent, const QString &name, int decimals);

    QString textFromValue(double value) const override;
};

// The discount row of the line dialogs: the amount and its kind ("%", "€")
// side by side in one widget.
struct DiscountRow {
    QWidget *row = nullptr;
    NumberField *amount = nullptr;
    QComboBox *kind = nullptr;
};
DiscountRow makeDiscountRow(QWidget *parent, const QString &amountName, const QString &kindName);

} // namespace offers
