/*
 * Edits the prices of the store's pipe table through a QTableWidget copy of its rows. fill copies
 * every record into the grid, the grid's itemChanged handler writes a typed price into the record
 * being edited with setValue, and saveCurrent posts it and refills the grid. Only one record is in
 * edit at a time: editCurrent opens it, cancelCurrent drops it, and mayClose asks before dropping
 * a typed change. PriceDelegate tells whether its editor is open, which decides what Enter does
 * and whether commitTypedPrice must move the cursor. Escape and the close button pass through done
 * and mayClose; the OK button saves on its own and calls QDialog::done directly.
 */
#include "offers/ui/pipepricewindow.h"

#include "foundation/store/store.h"
#include "platform/dialogs.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

const QString kDiameter = u"CAP"_s;
const QString kInches = u"INC"_s;
const QString kPrice = u"FIYAT"_s;
// The grid's columns are diameter, inches and price; only this third column is editable.
constexpr int kPriceColumn = 2;

// The price column: shown with two decimals, typed into a box of euros.
class PriceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Prices show with exactly two decimals in the locale's notation, for example 12.5 as "12,50"
    // in a comma locale.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return locale.toString(value.toDouble(), 'f', 2);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *box = new QDoubleSpinBox(parent);
        box->setDecimals(2);
        box->setRange(0, 1e9);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setFrame(false);
        // The flag is set when the editor is made and cleared when it is destroyed, so it tracks
        // the typing of a price.
        m_open = true;
        return box;
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_open = false;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    bool isEditorOpen() const { return m_open; }

private:
    // mutable because createEditor and destroyEditor are const overrides.
    mutable bool m_open = false;
};

} // namespace

PipePriceWindow::PipePriceWindow(StoreTable &table, QWidget *parent)
    : QDialog(parent), m_table(table)
{
    setObjectName(u"pipePriceWindow"_s);
    setWindowTitle(u"Boru Fiyatları"_s);
    resize(460, 480);

    grid = new QTableWidget(0, 3, this);
    grid->setObjectName(u"grdBoru"_s);
    grid->setHorizontalHeaderLabels({u"BORU ÇAPI (mm)"_s, u"ANMA ÖLÇÜSÜ (inç)"_s, u"FİYATI (€)"_s});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No edit trigger opens an editor; editCurrent opens it with editItem, so typing starts only
    // after a record is put in edit.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    auto *priceDelegate = new PriceDelegate(grid);
    grid->setItemDelegateForColumn(kPriceColumn, priceDelegate);
    // The window keeps only this callback, not the delegate, which is owned by the grid.
    m_editorOpen = [priceDelegate] { return priceDelegate->isEditorOpen(); };
    QFont bold = grid->font();
    bold.setBold(true);
    grid->setFont(bold);

    const auto sideButton = [this](const QString &name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    editButton = sideButton(u"btnDuzelt"_s, u"Düzelt"_s, u"Seçili kaydı düzelt"_s);
    saveButton = sideButton(u"btnKaydet"_s, u"Kaydet"_s, u"Kaydet"_s);
    cancelButton = sideButton(u"btnVazgec"_s, u"Vazgeç"_s, u"İşlemden vazgeç"_s);
    okButton = new QPushButton(u"&TAMAM"_s, this);
    okButton->setObjectName(u"btnTamam"_s);
    // Not an auto default, so Enter reaches keyPressEvent instead of pressing OK.
    okButton->setAutoDefault(false);

    auto *side = new QVBoxLayout;
    side->addWidget(editButton);
    side->addWidget(saveButton);
    side->addWidget(cancelButton);
    side->addStretch(1);
    side->addWidget(okButton);
    auto *main = new QHBoxLayout(this);
    main->addWidget(grid, 1);
    main->addLayout(side);

    connect(editButton, &QToolButton::clicked, this, &PipePriceWindow::editCurrent);
    connect(saveButton, &QToolButton::clicked, this, &PipePriceWindow::saveCurrent);
    connect(cancelButton, &QToolButton::clicked, this, &PipePriceWindow::cancelCurrent);
    connect(okButton, &QPushButton::clicked, this, [this] {
        commitTypedPrice();
        // With no typed change an edit that was only opened is dropped; a failed save keeps the
        // window open.
        if (!hasPendingChange())
            m_table.cancel();
        else if (!saveCurrent())
            return;
        QDialog::done(Accepted);
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { editCurrent(); });
    // The cursor always returns to the price column.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // The guard lets fill place cells freely; any other move to column 0 or 1 is sent back to
        // the price column of the same row.
        if (!m_filling && row >= 0 && column != kPriceColumn)
            grid->setCurrentCell(row, kPriceColumn);
    });
    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Changes made by fill, to other columns or outside an edit are not written to the table.
        if (m_filling || item->column() != kPriceColumn || !m_table.isEditing())
            return;
        m_table.setValue(kPrice, item->data(Qt::EditRole).toDouble());
        updateButtons();
    });

    fill();
}

void PipePriceWindow::fill()
{
    m_filling = true;
    // A table with no current record (recNo below 0) is treated as row 0 for the colours and the
    // cursor.
    const int current = qMax(0, m_table.recNo());
    grid->setRowCount(m_table.recordCount());
    const QColor darkGreen(0x00, 0x64, 0x00), brightGreen(0x00, 0xff, 0x00);
    for (int row = 0; row < m_table.recordCount(); ++row) {
        // The inches are shown as text with one decimal and the locale's decimal point, for
        // example 1.25 as "1.3" or "1,3"; the price stays a number for the delegate.
        const QVariant values[3] = {m_table.valueAt(row, kDiameter),
                                    QString::number(m_table.valueAt(row, kInches).toDouble(), 'f', 1)
                                        .replace(u'.', QLocale().decimalPoint()),
                                    m_table.valueAt(row, kPrice).toDouble()};
        for (int column = 0; column < 3; ++column) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::EditRole, values[column]);
            if (column == kPriceColumn) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                // Diameter and inches cannot be edited; the current row is marked bright green
                // with black text, the others dark green with white.
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setBackground(row == current ? brightGreen : darkGreen);
                item->setForeground(row == current ? QColor(Qt::black) : QColor(Qt::white));
            }
            grid->setItem(row, column, item);
        }
    }
    // An empty table gets no current cell, and the edit button stays disabled through
    // updateButtons.
    if (m_table.recordCount() > 0)
        grid->setCurrentCell(current, kPriceColumn);
    m_filling = false;
    updateButtons();
    // The read-only columns follow the current row's colours.
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this, darkGreen, brightGreen](int row, int, int previous) {
                for (int column = 0; column < kPriceColumn; ++column) {
                    if (QTableWidgetItem *old = grid->item(previous, column)) {
                        old->setBackground(darkGreen);
                        old->setForeground(QColor(Qt::white));
                    }
                    if (QTableWidgetItem *now = grid->item(row, column)) {
                        now->setBackground(brightGreen);
                        now->setForeground(QColor(Qt::black));
                    }
                }
            },
            Qt::UniqueConnection);
}

void PipePriceWindow::updateButtons()
{
    const bool editing = m_table.isEditing();
    // Editing can only start on a non-empty table with no edit pending; saving and cancelling only
    // during an edit.
    editButton->setEnabled(!editing && m_table.recordCount() > 0);
    saveButton->setEnabled(editing);
    cancelButton->setEnabled(editing);
}

bool PipePriceWindow::hasPendingChange() const
{
    // An edit that was opened but not typed into does not count as pending.
    return m_table.isEditing() && m_table.isModified();
}

void PipePriceWindow::editCurrent()
{
    const int row = grid->currentRow();
    if (row < 0 || row >= m_table.recordCount())
        return;
    if (!m_table.isEditing()) {
        // The table's current record is moved to the grid's row before the edit begins; a failure
        // at either step leaves the grid as it is.
        if (!m_table.setRecNo(row) || !beginEdit(m_table))
            return;
    } else if (m_table.recNo() != row) {
        // A second row is refused while another row is in edit, so only one record is ever being
        // edited.
        return; // one row at a time: save or drop the pending one first
    }
    updateButtons();
    grid->editItem(grid->item(row, kPriceColumn));
}

bool PipePriceWindow::saveCurrent()
{
    if (!m_table.isEditing())
        return true;
    commitTypedPrice();
    // A failed post leaves the record in edit and the grid unrefilled, so the typed value can be
    // corrected or cancelled.
    if (!m_table.post()) {
        updateButtons();
        return false;
    }
    // Refilling shows the saved value as the table holds it.
    fill();
    return true;
}

void PipePriceWindow::cancelCurrent()
{
    m_table.cancel();
    // The grid is refilled so that a typed but dropped price shows its old value again.
    fill();
}

void PipePriceWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter starts editing only when no editor is open; while typing, Enter goes to the editor and
    // ends the typing there.
    if (event->key() == Qt::Key_F6 ||
        ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_editorOpen())) {
        editCurrent();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Leaving the cell hands an open editor's value to the row; the cursor then
// comes back to the price column.
void PipePriceWindow::commitTypedPrice()
{
    // Moving the current cell to column 0 closes the editor, which writes its value through
    // itemChanged; the currentCellChanged handler then puts the cursor back on the price column.
    if (m_editorOpen())
        grid->setCurrentCell(grid->currentRow(), 0);
}

bool PipePriceWindow::mayClose()
{
    commitTypedPrice();
    // Without a typed change any opened edit is dropped and the window closes without asking.
    if (!hasPendingChange()) {
        m_table.cancel();
        return true;
    }
    switch (dialogs().askYesNoCancel(u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s)) {
    case Dialogs::Answer::Yes:
        return saveCurrent();
    case Dialogs::Answer::No:
        m_table.cancel();
        return true;
    // Cancel, or any other answer, keeps the window open.
    default:
        return false;
    }
}

void PipePriceWindow::done(int result)
{
    // Escape and the window's close button come here too.
    if (mayClose())
        QDialog::done(result);
}

} // namespace offers

namespace offers
{

void editPipePrices(QWidget *parent)
{
    // TBBORU is the store's pipe price table; it is opened here when it is not open yet.
    StoreTable &table = *catalogueStore().TBBORU;
    if (!table.isOpen() && !table.open()) {
        dialogs().showError(u"Boru fiyat tablosu açılamadı: "_s + table.lastError().message);
        return;
    }
    PipePriceWindow window(table, parent);
    // The window runs modally and is destroyed on return; the table is left open.
    window.exec();
}

} // namespace offers
