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
    const auto box = [this](const char *name, int decimals) {
        auto *b = new QDoubleSpinBox(this);
        b->setObjectName(QLatin1String(name));
        b->setDecimals(decimals);
        b->setRange(-1e12, 1e12);
        b->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return b;
    };
    edTanim = new QLineEdit(this);
    edTanim->setObjectName(u"edTanim"_s);
    ceKDV = box("ceKDV", 2);
    ceFiyat = box("ceFiyat", 2);
    ceMiktar = box("ceMiktar", 3);
    edBirim = new QLineEdit(this);
    edBirim->setObjectName(u"edBirim"_s);
    edBirim->setMaxLength(10);
    ceIndirim = box("ceIndirim", 2);
    cbIndTur = new QComboBox(this);
    cbIndTur->setObjectName(u"cbIndTur"_s);
    cbIndTur->addItems({u"%"_s, u"€"_s});
    ceAgirlik = box("ceAgirlik", 3);
    ceHacim = box("ceHacim", 3);
    lblFiyat = new QLabel(priceCaption, this);
    lblIndirim = new QLabel(u"İndirim"_s, this);
    form->addRow(u"Tanım"_s, edTanim);
    form->addRow(u"KDV"_s, ceKDV);
    form->addRow(lblFiyat, ceFiyat);
    form->addRow(u"Miktar"_s, ceMiktar);
    form->addRow(u"Birim"_s, edBirim);
    form->addRow(lblIndirim, ceIndirim);
    form->addRow(QString(), cbIndTur);
    form->addRow(u"Ağırlık"_s, ceAgirlik);
    form->addRow(u"Hacim"_s, ceHacim);
    lblIndirim->setVisible(lineDiscounts);
    ceIndirim->setVisible(lineDiscounts);
    cbIndTur->setVisible(lineDiscounts);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(u"&TAMAM"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"btnTamam"_s);
    buttons->addButton(u"&İptal"_s, QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &ProformaLineDialog::btnTamamClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ProformaLineDialog::setDescription(const QString &text)
{
    edTanim->setText(text);
}

QString ProformaLineDialog::description() const
{
    return edTanim->text();
}

void ProformaLineDialog::setDescriptionEditable(bool editable)
{
    edTanim->setReadOnly(!editable);
}

void ProformaLineDialog::setValues(const proforma::ProformaEditor::EntryValues &v)
{
    ceKDV->setValue(v.vatRate);
    ceFiyat->setValue(v.price);
    ceMiktar->setValue(v.quantity);
    edBirim->setText(v.unit);
    ceIndirim->setValue(v.discount);
    cbIndTur->setCurrentIndex(qBound(0, v.discountKind, 1));
    ceAgirlik->setValue(v.weight);
    ceHacim->setValue(v.volume);
}

proforma::ProformaEditor::EntryValues ProformaLineDialog::values() const
{
    proforma::ProformaEditor::EntryValues v;
    v.vatRate = ceKDV->value();
    v.price = ceFiyat->value();
    v.quantity = ceMiktar->value();
    v.unit = edBirim->text().left(10);
    v.discount = ceIndirim->value();
    v.discountKind = cbIndTur->currentIndex();
    v.weight = ceAgirlik->value();
    v.volume = ceHacim->value();
    return v;
}

QString ProformaLineDialog::negativeFieldsMessage() const
{
    QStringList names;
    const std::pair<QDoubleSpinBox *, QString> fields[] = {
        {ceFiyat, u"Fiyat"_s},     {ceMiktar, u"Miktar"_s}, {ceKDV, u"KDV"_s},
        {ceAgirlik, u"Ağırlık"_s}, {ceHacim, u"Hacim"_s},   {ceIndirim, u"İndirim Oranı"_s}};
    for (const auto &[box, name] : fields) {
        if (box->value() < 0)
            names << name;
    }
    return names.isEmpty() ? QString()
                           : names.join(u", "_s) + u"\r\n\r\n"_s + u"sıfırdan küçük olamaz."_s;
}

void ProformaLineDialog::btnTamamClick()
{
    const QString message = negativeFieldsMessage();
    if (!message.isEmpty()) {
        dialogs().showInfo(message);
        return;
    }
    accept();
}
