#pragma once

#include "offers/registers.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class StoreTable;

namespace offers
{
class RegisterModel;
}

// The header dialog of a register row: runs modally on the table's current
// row (in edit or insert state) with the caption, returns the dialog result.
using HeaderEditor = std::function<int(StoreTable *, const QString &caption, QWidget *parent)>;
// Replaces the header dialog of calculation rows (CalculationHeaderDialog); an empty one
// restores it. The proforma rows use TFPROEDIT.
void setCalculationHeaderEditor(HeaderEditor editor);

// The register windows of saved calculations and proformas: a find strip, a
// read-only grid sorted by the named index of the pressed title, the notes of
// the current row, and the commands to import, duplicate, edit and choose.
// Accepted ("SEÇ") leaves the chosen row current in the register table.
class TRegisterWindow : public QDialog
{
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width;
        bool visible;
    };

    offers::RegisterKind kind() const { return m_kind; }
    StoreTable *table() const { return m_table; }

    QLineEdit *edBulID, *edBulTarih, *edBulTakip, *edBulMusteri;
    QTableView *grid;
    QPlainTextEdit *mmAciklama;
    QPushButton *btnDosyadan, *btnKlasorden, *btnDuzelt, *btnCogalt, *btnVazgec, *btnSec;

    // Handlers of the window's controls.
    void edBulIDChange();
    void edBulTarihChange();
    void edBulTakipChange();
    void edBulMusteriChange();
    void gridTitleClick(int column);
    void btnDosyadanClick();
    void btnKlasordenClick();
    void btnDuzeltClick();
    void btnCogaltClick();
    void btnSecClick();

    // The title whose field belongs to the current order (-1 when none).
    int pressedColumn() const;
    // Columns by field name (-1 when the window has no such column).
    int columnOf(const QString &field) const;
    // Re-reads the register (rows and order files).
    void refreshRows();

protected:
    TRegisterWindow(offers::RegisterKind kind, StoreTable *table, const QList<Column> &columns,
                    QWidget *parent);
    // Extra controls of the proforma window go here (below the grid).
    QHBoxLayout *extraRow() const { return m_extraRow; }
    offers::RegisterModel *model() const { return m_model; }
    QString dataFolder() const;
    virtual void currentRowChanged();
    virtual void beforeImport() {}
    // Header dialog of a listed row.
    virtual int runHeaderEditor(const QString &caption) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void tableMoved();
    void viewMoved();
    void updateButtons();
    void findFirst(const std::function<bool(int tableRow)> &match);
    void scaleColumns();
    int targetWidth() const;

    offers::RegisterKind m_kind;
    StoreTable *m_table;
    offers::RegisterModel *m_model;
    QHBoxLayout *m_extraRow;
    QString m_lastFolder;
    bool m_syncing = false;
    int m_gridWidth = -1;
};

class TFHESAPDOSYA : public TRegisterWindow
{
    Q_OBJECT
public:
    explicit TFHESAPDOSYA(StoreTable *table, QWidget *parent = nullptr);

protected:
    int runHeaderEditor(const QString &caption) override;
};

class TFPRODOSYA : public TRegisterWindow
{
    Q_OBJECT
public:
    explicit TFPRODOSYA(StoreTable *table, QWidget *parent = nullptr);

    QCheckBox *cbSiparisli = nullptr;
    QPushButton *btnSiparisGoster = nullptr;

    void cbSiparisliClick();
    void btnSiparisGosterClick();

protected:
    void currentRowChanged() override;
    void beforeImport() override;
    int runHeaderEditor(const QString &caption) override;
    void done(int result) override;
};

// Runs the register window of the program's table (TBHESAP or TBPROF),
// opening it when needed, positioned on its last row when `toLast`. True when
// a row was chosen ("SEÇ"); it is then the table's current row.
bool chooseRegisterRow(offers::RegisterKind kind, QWidget *parent, bool toLast = true);
