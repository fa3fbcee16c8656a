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

// The register windows of saved calculations and proformas: a find strip, a
// read-only grid sorted by the named index of the pressed title, the notes of
// the current row, and the commands to import, duplicate, edit and choose.
// Accepted ("SEÇ") leaves the chosen row current in the register table.
// The calculations and the proformas each have a window of their own
// (calculationregisterwindow.h, proformaregisterwindow.h).
class RegisterWindow : public QDialog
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

    QLineEdit *findNumber, *findDate, *findTrackingCode, *findCustomer;
    QTableView *grid;
    QPlainTextEdit *notes;
    QPushButton *addFromFileButton, *addFromFolderButton, *editButton, *duplicateButton,
        *cancelButton, *chooseButton;

    // Handlers of the window's controls.
    void findNumberEdited();
    void findDateEdited();
    void findTrackingCodeEdited();
    void findCustomerEdited();
    void titleClicked(int column);
    void addFromFile();
    void addFromFolder();
    void editRow();
    void duplicateRow();
    void chooseRow();

    // The title whose field belongs to the current order (-1 when none).
    int pressedColumn() const;
    // Columns by field name (-1 when the window has no such column).
    int columnOf(const QString &field) const;
    // Re-reads the register (rows and order files).
    void refreshRows();

protected:
    RegisterWindow(offers::RegisterKind kind, StoreTable *table, const QList<Column> &columns,
                   HeaderEditor headerEditor, QWidget *parent);
    // The grid's columns: number, date, tracking code, customer, sizes (only
    // `withSizes`), description, the hidden preparer and the change date.
    static QList<Column> registerColumns(bool withSizes);
    // Extra controls of the proforma window go here (below the grid).
    QHBoxLayout *extraRow() const { return m_extraRow; }
    offers::RegisterModel *model() const { return m_model; }
    QString dataFolder() const;
    virtual void currentRowChanged();
    virtual void beforeImport() {}
    // Header dialog of a listed row: the one the window was made with, else
    // the window's own.
    int runHeaderEditor(const QString &caption);
    virtual int runOwnHeaderEditor(const QString &caption) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void tableMoved();
    void viewMoved();
    void updateButtons();
    // Makes the first listed row that matches what was typed current.
    void findRow(offers::RegisterFindField field, const QString &typed);
    void scaleColumns();
    int targetWidth() const;

    offers::RegisterKind m_kind;
    StoreTable *m_table;
    HeaderEditor m_headerEditor;
    offers::RegisterModel *m_model;
    QHBoxLayout *m_extraRow;
    QString m_lastFolder;
    bool m_syncing = false;
    int m_gridWidth = -1;
};

// Runs the register window of the program's table (TBHESAP or TBPROF),
// opening it when needed, positioned on its last row when `toLast`. True when
// a row was chosen ("SEÇ"); it is then the table's current row. The header
// dialog of a row is `headerEditor`; without one the window's own.
bool chooseRegisterRow(offers::RegisterKind kind, QWidget *parent, bool toLast = true,
                       HeaderEditor headerEditor = {});
