#pragma once

#include <QDialog>

#include <functional>

class QTableWidget;
class QToolButton;
class QPushButton;
class StoreTable;

namespace offers
{

// "Boru Fiyatları": the price per metre of every pipe diameter of the
// catalogue's pipe price table. Diameter and nominal size are shown, only the
// price is edited; no rows are added. Enter, a double click or F6 starts
// editing the current row, "Kaydet" saves it, "İşlemden vazgeç" drops the
// change, "&TAMAM" saves a pending change and closes.
class PipePriceWindow : public QDialog
{
    Q_OBJECT
public:
    // `table` is the open pipe price table of the store.
    explicit PipePriceWindow(StoreTable &table, QWidget *parent = nullptr);

    QTableWidget *grid = nullptr;
    QToolButton *editButton = nullptr;   // "Seçili kaydı düzelt"
    QToolButton *saveButton = nullptr;   // "Kaydet"
    QToolButton *cancelButton = nullptr; // "İşlemden vazgeç"
    QPushButton *okButton = nullptr;     // "&TAMAM"

    // Starts editing the current row's price.
    void editCurrent();
    // Saves the pending change; false (staying in the edit) when it failed.
    bool saveCurrent();
    void cancelCurrent();
    // Whether a typed price waits to be saved.
    bool hasPendingChange() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void fill();
    void updateButtons();
    void commitTypedPrice();
    // Asks about a pending change; true when the window may close.
    bool mayClose();

    StoreTable &m_table;
    bool m_filling = false;
    std::function<bool()> m_editorOpen; // whether a price is being typed
};

} // namespace offers

namespace offers
{
// Opens the window modally on the store's pipe price table (opening the table
// when needed; a table that cannot be opened is reported).
void editPipePrices(QWidget *parent);
} // namespace offers
