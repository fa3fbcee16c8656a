/*
 * Builds the line-correction dialog from its Options, loads a line with setValues and reads it
 * back with values(). A change of price, quantity or discount recomputes the read-only discounted
 * price from the current values(). Picking a discount kind first rewrites the amount through
 * discountForKind and sets the amount's maximum. okClicked accepts only when negativeFieldsMessage
 * returns an empty text; otherwise it shows that text and the dialog stays open. Without a
 * description field, setDescription does nothing and description() returns an empty string.
 */
#include "offers/ui/lineeditdialog.h"

#include "offers/ui/numberfield.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace offers
{

LineEditDialog::LineEditDialog(const Options &options, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TFHEDIT"_s);
    setWindowTitle(options.title);
    auto *form = new QFormLayout(this);
    if (options.withDescription) {
        descriptionEdit = new QLineEdit(this);
        descriptionEdit->setObjectName(u"edTanim"_s);
        descriptionEdit->setMaxLength(250);
        form->addRow(u"Tanım"_s, descriptionEdit);
    }
    priceBox = new NumberField(this, u"ceFiyat"_s, 2);
    priceLabel = new QLabel(options.priceCaption, this);
    priceLabel->setObjectName(u"lbFiyat"_s);
    form->addRow(priceLabel, priceBox);
    unitEdit = new QLineEdit(this);
    unitEdit->setObjectName(u"edBirim"_s);
    unitEdit->setMaxLength(10);
    form->addRow(u"Birim"_s, unitEdit);
    quantityBox = new NumberField(this, u"ceMiktar"_s, 2);
    quantityLabel = new QLabel(options.quantityCaption, this);
    quantityLabel->setObjectName(u"lbMiktar"_s);
    form->addRow(quantityLabel, quantityBox);
    vatBox = new NumberField(this, u"ceKDV"_s, 2);
    form->addRow(u"KDV (%)"_s, vatBox);
    weightBox = new NumberField(this, u"ceKG"_s, 3);
    form->addRow(u"Ağırlık (Kg)"_s, weightBox);
    volumeBox = new NumberField(this, u"ceHacim"_s, 3);
    form->addRow(u"Hacim (m³)"_s, volumeBox);

    const DiscountRow discount = makeDiscountRow(this, u"ceInd"_s, u"cbInd"_s);
    QWidget *discountRow = discount.row;
    discountBox = discount.amount;
    discountKindList = discount.kind;
    auto *discountLabel = new QLabel(u"İndirim"_s, this);
    form->addRow(discountLabel, discountRow);
    discountedPriceBox = new NumberField(this, u"ceindfiyat"_s, 2);
    discountedPriceBox->setReadOnly(true);
    auto *discountedLabel = new QLabel(u"İndirimli Fiyat  (€)"_s, this);
    form->addRow(discountedLabel, discountedPriceBox);
    // These rows are only hidden, never left out, so values() and the discounted price still read
    // the discount fields when lineDiscounts is off.
    for (QWidget *w : std::initializer_list<QWidget *>{discountLabel, discountRow, discountedLabel,
                                                       discountedPriceBox})
        w->setVisible(options.lineDiscounts);

    // quantityLocked greys out both quantity and unit; unitLocked (below) greys out only the unit.
    if (options.quantityLocked) {
        for (QWidget *w : std::initializer_list<QWidget *>{quantityBox, unitEdit}) {
            w->setEnabled(false);
        }
    }
    if (options.unitLocked)
        unitEdit->setEnabled(false);

    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    // Enter therefore reaches the default okButton and passes through okClicked's check instead of
    // cancelling.
    cancelButton->setAutoDefault(false);
    okButton = new QPushButton(u"&TAMAM"_s, this);
    okButton->setObjectName(u"btnTamam"_s);
    okButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    form->addRow(buttons);
    // Without the discount rows the dialog ends under its buttons.
    form->setSizeConstraint(QLayout::SetFixedSize);

    connect(okButton, &QPushButton::clicked, this, &LineEditDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(discountKindList, &QComboBox::currentIndexChanged, this,
            &LineEditDialog::discountKindChosen);
    // These are connected after every field exists, because showDiscountedPrice reads all of them
    // through values().
    for (QDoubleSpinBox *box : {priceBox, quantityBox, discountBox})
        connect(box, &QDoubleSpinBox::valueChanged, this, &LineEditDialog::showDiscountedPrice);
}

void LineEditDialog::setValues(const LineEditValues &v)
{
    priceBox->setValue(v.price);
    quantityBox->setValue(v.quantity);
    unitEdit->setText(v.unit);
    vatBox->setValue(v.vatRate);
    weightBox->setValue(v.weight);
    volumeBox->setValue(v.volume);
    // The combo has two kinds, index 0 for percent and 1 for amount, so any other stored kind is
    // clamped; for example, 5 becomes 1. Setting the kind before the amount lets a kind change
    // raise the maximum before a large amount is loaded.
    discountKindList->setCurrentIndex(qBound(0, v.discountKind, 1));
    discountBox->setValue(v.discount);
    // Called explicitly because currentIndexChanged does not fire when the loaded kind equals the
    // shown one, and the maximum and discounted price must still match.
    discountKindChosen();
}

LineEditValues LineEditDialog::values() const
{
    LineEditValues v;
    v.price = priceBox->value();
    v.quantity = quantityBox->value();
    // Trimmed to the 10 characters that unitEdit allows.
    v.unit = unitEdit->text().left(10);
    v.vatRate = vatBox->value();
    v.weight = weightBox->value();
    v.volume = volumeBox->value();
    v.discount = discountBox->value();
    v.discountKind = discountKindList->currentIndex();
    return v;
}

void LineEditDialog::setDescription(const QString &text)
{
    if (descriptionEdit)
        descriptionEdit->setText(text);
}

QString LineEditDialog::description() const
{
    return descriptionEdit ? descriptionEdit->text() : QString();
}

void LineEditDialog::discountKindChosen()
{
    const int kind = discountKindList->currentIndex();
    // The value is set before the new maximum, so switching to percent clamps the rewritten amount
    // to 100.
    discountBox->setValue(discountForKind(discountBox->value(), kind));
    // 1e12 is NumberField's own upper bound, so the amount kind adds no further limit.
    discountBox->setMaximum(kind == 0 ? 100 : 1e12);
    showDiscountedPrice();
}

void LineEditDialog::showDiscountedPrice()
{
    discountedPriceBox->setValue(discountedUnitPrice(values()));
}

void LineEditDialog::okClicked()
{
    // An empty message means no field is negative.
    const QString message = negativeFieldsMessage(values());
    if (!message.isEmpty()) {
        dialogs().showInfo(message);
        return;
    }
    accept();
}

} // namespace offers
