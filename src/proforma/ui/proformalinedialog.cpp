/*
 * Builds the proforma line dialog and moves an entry's values in and out of it. setValues fills
 * the boxes from an EntryValues, the caller shows the dialog, and values() reads the boxes back.
 * The description is set and read separately and can be made read-only. OK runs
 * negativeFieldsMessage first and accepts only when none of the six numeric boxes holds a negative
 * value; Cancel rejects straight away.
 */
#include "proforma/ui/proformalinedialog.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

ProformaLineDialog::ProformaLineDialog(const QString &caption, bool lineDiscounts,
                                       const QString &priceCaption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"TFMEKELK"_s);
    setWindowTitle(caption);
    auto *form = new QFormLayout(this);
    // Every numeric box is built the same way: no spin arrows, and a range that reaches well below
    // zero. A typed negative value is therefore kept rather than clamped, so negativeFieldsMessage
    // can catch it and name it.
    const auto box = [this](const char *name, int decimals) {
        auto *b = new QDoubleSpinBox(this);
        b->setObjectName(QLatin1String(name));
        b->setDecimals(decimals);
        b->setRange(-1e12, 1e12);
        b->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return b;
    };
    descriptionEdit = new QLineEdit(this);
    descriptionEdit->setObjectName(u"edTanim"_s);
    vatBox = box("ceKDV", 2);
    priceBox = box("ceFiyat", 2);
    quantityBox = box("ceMiktar", 3);
    unitEdit = new QLineEdit(this);
    unitEdit->setObjectName(u"edBirim"_s);
    // values() cuts the unit to the same ten characters, so a longer unit handed to setValues
    // never comes back longer.
    unitEdit->setMaxLength(10);
    discountBox = box("ceIndirim", 2);
    discountModeList = new QComboBox(this);
    discountModeList->setObjectName(u"cbIndTur"_s);
    // Index 0 is a percentage and index 1 an amount in euros; setValues and values() use this
    // index directly as discountKind.
    discountModeList->addItems({u"%"_s, u"€"_s});
    weightBox = box("ceAgirlik", 3);
    volumeBox = box("ceHacim", 3);
    priceLabel = new QLabel(priceCaption, this);
    discountLabel = new QLabel(u"İndirim"_s, this);
    form->addRow(u"Tanım"_s, descriptionEdit);
    form->addRow(u"KDV"_s, vatBox);
    form->addRow(priceLabel, priceBox);
    form->addRow(u"Miktar"_s, quantityBox);
    form->addRow(u"Birim"_s, unitEdit);
    form->addRow(discountLabel, discountBox);
    // The mode list sits on its own row with an empty label, directly under the discount box.
    form->addRow(QString(), discountModeList);
    form->addRow(u"Ağırlık"_s, weightBox);
    form->addRow(u"Hacim"_s, volumeBox);
    // The discount row, its label and its mode list are hidden together. values() and setValues
    // still read and write them, so a hidden discount keeps whatever value was set.
    discountLabel->setVisible(lineDiscounts);
    discountBox->setVisible(lineDiscounts);
    discountModeList->setVisible(lineDiscounts);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(u"&TAMAM"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"btnTamam"_s);
    buttons->addButton(u"&İptal"_s, QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // OK is wired to okClicked rather than to the button box's accepted signal, so the negative
    // check can keep the dialog open.
    connect(ok, &QPushButton::clicked, this, &ProformaLineDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ProformaLineDialog::setDescription(const QString &text)
{
    descriptionEdit->setText(text);
}

QString ProformaLineDialog::description() const
{
    return descriptionEdit->text();
}

void ProformaLineDialog::setDescriptionEditable(bool editable)
{
    // Read-only rather than disabled, so the description still shows normally while it can't be
    // changed.
    descriptionEdit->setReadOnly(!editable);
}

void ProformaLineDialog::setValues(const proforma::ProformaEditor::EntryValues &v)
{
    vatBox->setValue(v.vatRate);
    priceBox->setValue(v.price);
    quantityBox->setValue(v.quantity);
    unitEdit->setText(v.unit);
    discountBox->setValue(v.discount);
    // qBound keeps an out-of-range discountKind inside the list: a kind of 5 shows as "€", and -1
    // shows as "%".
    discountModeList->setCurrentIndex(qBound(0, v.discountKind, 1));
    weightBox->setValue(v.weight);
    volumeBox->setValue(v.volume);
}

proforma::ProformaEditor::EntryValues ProformaLineDialog::values() const
{
    proforma::ProformaEditor::EntryValues v;
    v.vatRate = vatBox->value();
    v.price = priceBox->value();
    v.quantity = quantityBox->value();
    v.unit = unitEdit->text().left(10);
    v.discount = discountBox->value();
    v.discountKind = discountModeList->currentIndex();
    v.weight = weightBox->value();
    v.volume = volumeBox->value();
    return v;
}

QString ProformaLineDialog::negativeFieldsMessage() const
{
    QStringList names;
    // The order of this table sets the order of the names in the message. For example, a negative
    // price and weight give "Fiyat, Ağırlık", then a blank CR-LF line, then the rest of the
    // sentence.
    const std::pair<QDoubleSpinBox *, QString> fields[] = {
        {priceBox, u"Fiyat"_s},     {quantityBox, u"Miktar"_s}, {vatBox, u"KDV"_s},
        {weightBox, u"Ağırlık"_s}, {volumeBox, u"Hacim"_s},   {discountBox, u"İndirim Oranı"_s}};
    for (const auto &[box, name] : fields) {
        if (box->value() < 0)
            names << name;
    }
    return names.isEmpty() ? QString()
                           : names.join(u", "_s) + u"\r\n\r\n"_s + u"sıfırdan küçük olamaz."_s;
}

void ProformaLineDialog::okClicked()
{
    const QString message = negativeFieldsMessage();
    if (!message.isEmpty()) {
        // The dialog stays open with the user's values in place, so they can be corrected.
        dialogs().showInfo(message);
        return;
    }
    accept();
}
