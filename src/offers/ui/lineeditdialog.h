#pragma once

#include "offers/lineedit.h"

#include <QDialog>

using namespace Qt::StringLiterals;

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace offers
{

// The dialog that corrects one line of an offer or a proforma: price in the
// report currency, unit, quantity, VAT, weight, volume and, only while the
// discounts go on the lines, the line's discount with the discounted price.
// A percentage discount is at most 100. "&TAMAM" refuses negative values and
// names them. With a description field it also edits a free line's text.
// Form name: TFHEDIT.
class LineEditDialog : public QDialog
{
    Q_OBJECT
public:
    struct Options {
        QString title = u"Düzelt"_s;
        QString priceCaption = u"Fiyat (€)"_s; // "Fiyat (€)", "Fiyat ($)", "Fiyat (TL)"
        QString quantityCaption = u"Miktar"_s; // "Uzunluk" for a pipe run
        bool lineDiscounts = false; // "Kalemlere Uygula"
        bool quantityLocked = false; // quantity and unit shown grey, not changed
        bool unitLocked = false;     // the unit alone (a pipe run's "m")
        bool withDescription = false; // a free line: its text is edited too
    };

    explicit LineEditDialog(const Options &options, QWidget *parent = nullptr);

    void setValues(const LineEditValues &values);
    LineEditValues values() const;
    void setDescription(const QString &text);
    QString description() const;

    QLineEdit *descriptionEdit = nullptr; // only with a description
    QDoubleSpinBox *priceBox;             // `ceFiyat`
    QLabel *priceLabel;                   // `lbFiyat`
    QLineEdit *unitEdit;                  // `edBirim`
    QDoubleSpinBox *quantityBox;          // `ceMiktar`
    QLabel *quantityLabel;                // `lbMiktar`
    QDoubleSpinBox *vatBox;               // `ceKDV`
    QDoubleSpinBox *weightBox;            // `ceKG`
    QDoubleSpinBox *volumeBox;            // `ceHacim`
    QDoubleSpinBox *discountBox;          // `ceInd`
    QComboBox *discountKindList;          // `cbInd`
    QDoubleSpinBox *discountedPriceBox;   // `ceindfiyat`, read only
    QPushButton *okButton, *cancelButton;

    void okClicked();

private:
    void discountKindChosen();
    void showDiscountedPrice();
};

} // namespace offers
