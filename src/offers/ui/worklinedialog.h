#pragma once

#include "offers/worklineedit.h"

#include <QDialog>

class MemoryTable;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pool
{
class CalculationState;
}

namespace offers
{

// The dialog of one mechanical or electrical work line of a calculation: the
// text, quantity, unit, VAT, weight, volume, the price in the report currency
// and, only while discounts go on the lines, the line's discount. "&Kaydet"
// (F6) saves the line, "&Vazgeç" (F7) drops the changes, "Çıkış" (F8) closes
// and asks about unsaved changes first. Enter moves to the next field.
// Form name: TFMEKELK.
class WorkLineDialog : public QDialog
{
    Q_OBJECT
public:
    // `row` -1 adds a line to `table`.
    WorkLineDialog(MemoryTable &table, WorkLines lines, int row, const PriceSettings &prices,
                   QWidget *parent = nullptr);

    WorkLineEdit &line() { return m_edit; }

    QPlainTextEdit *descriptionEdit; // TANIM
    QDoubleSpinBox *quantityBox;     // MIKTAR
    QLineEdit *unitEdit;             // BIRIM
    QDoubleSpinBox *vatBox;          // KDV
    QDoubleSpinBox *discountBox;     // INDIRIM
    QComboBox *discountKindList;     // INDTUR: "%", "€"
    QDoubleSpinBox *weightBox;       // AGIRLIK
    QDoubleSpinBox *volumeBox;       // HACIM
    QDoubleSpinBox *priceBox;        // `ceFiyat`
    QLabel *priceLabel;
    QPushButton *saveButton, *cancelButton, *exitButton;

    void saveClicked();
    void cancelClicked();
    void exitClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void showLine();
    void takeFields();
    void priceLeft();
    void limitDescription();

    WorkLineEdit m_edit;
    bool m_closing = false;
};

// Opens the dialog on line `number` (counted from 1) of the calculation's
// mechanical (`TBMEKANIK`) or electrical (`TBELK`) table, which becomes the
// current line; the report-click targets "M" and "E" use it. Returns whether
// the line was saved; false, showing nothing, when there is no such line.
bool editWorkLine(pool::CalculationState &state, WorkLines lines, int number,
                  QWidget *parent = nullptr);
// The same for a table and a row (0-based; -1 adds a line), as "Ekle" and
// "Düzelt" of the calculation window's line grids use it. Returns whether
// the table was changed.
bool openWorkLineDialog(pool::CalculationState &state, WorkLines lines, int row, QWidget *parent);
// The table of a kind of work line.
MemoryTable &workLineTable(WorkLines lines);

} // namespace offers
