#pragma once

#include "proforma/proformaeditor.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QWidget;

// The line dialog of the proforma: description, VAT, price in the display
// currency, quantity, unit, the line's own discount (only while discounts go
// on the lines), weight and volume. "&TAMAM" refuses negative values and
// names them.
// Form name: TFMEKELK.
class ProformaLineDialog : public QDialog
{
    Q_OBJECT
public:
    ProformaLineDialog(const QString &caption, bool lineDiscounts, const QString &priceCaption,
                       QWidget *parent = nullptr);

    void setDescription(const QString &text);
    QString description() const;
    void setDescriptionEditable(bool editable);
    void setValues(const proforma::ProformaEditor::EntryValues &values);
    proforma::ProformaEditor::EntryValues values() const;

    // The names of the negative fields, or empty when none is negative.
    QString negativeFieldsMessage() const;

    QLineEdit *descriptionEdit, *unitEdit;
    QDoubleSpinBox *vatBox, *priceBox, *quantityBox, *discountBox, *weightBox, *volumeBox;
    QComboBox *discountModeList;
    QLabel *priceLabel, *discountLabel;

    void okClicked();
};
