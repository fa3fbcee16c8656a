/*
 * Runs the register window: a find strip, a grid over RegisterModel, the current row's notes, and
 * buttons to import, edit, duplicate and choose rows. The grid's current row and the table's
 * record number are kept in step both ways: tableMoved pushes the record into the grid and
 * viewMoved works the other way, with m_syncing stopping each from echoing the other. Edits and
 * imports change the table, whose dataChanged signal reloads the model through refreshRows.
 * Subclasses add widgets to the extra row and hook currentRowChanged, beforeImport and
 * runOwnHeaderEditor. chooseRegisterRow opens the table for a kind and returns whether the user
 * chose a row, which is then the table's current record.
 */
#include "offers/ui/registerwindow.h"

#include "offers/ui/calculationregisterwindow.h"
#include "offers/ui/proformaregisterwindow.h"
#include "offers/ui/registermodel.h"

#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "platform/dialogs.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The order of each sortable title: "" is the primary order by NUM.
struct TitleOrder {
    // The table field shown in a column.
    const char *field;
    // The table index that orders by that field.
    const char *index;
};
// Only these fields have sortable titles; a click on any other title, such as TANIM, does nothing.
constexpr TitleOrder kTitleOrders[] = {
    {"NUM", ""},
    {"TARIH", "byTARIH"},
    {"ADSOYAD", "byADSOYAD"},
    {"HAZIRLAYAN", "byHAZIRLAYANTARIH"},
    {"TAKIPKODU", "byTAKIP"},
};

const TitleOrder *orderOfField(const QString &field)
{
    // Returns the entry for a sortable field, or nullptr for any other field.
    for (const TitleOrder &o : kTitleOrders)
        if (field == QLatin1String(o.field))
            return &o;
    return nullptr;
}

const QColor kLightTitle(0xFF, 0xFF, 0xE1);
const QColor kMaroon(0x80, 0x00, 0x00);

// Cells in the model's colours: the current row is marked by the model, not
// by the style's selection colours.
class RegisterDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Without the selected and focus states the style paints no selection, so the colours come
        // only from the model's BackgroundRole and ForegroundRole.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};

// Column titles: the sortable ones on a light background, the one of the
// current order pressed and in maroon.
class RegisterHeader : public QHeaderView
{
public:
    RegisterHeader(RegisterWindow *window, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent), m_window(window)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        // The grid's model is the window's RegisterModel, set in the constructor, which is what
        // makes this cast hold.
        const auto *cols = &static_cast<offers::RegisterModel *>(model())->columns();
        const bool sortable =
            logicalIndex < cols->size() && orderOfField(cols->at(logicalIndex).field);
        // The pressed title is worked out again at every paint from the table's current order.
        const bool pressed = logicalIndex == m_window->pressedColumn();
        painter->save();
        painter->fillRect(rect, sortable ? kLightTitle : palette().button().color());
        qDrawShadePanel(painter, rect, palette(), pressed, 1);
        painter->setPen(pressed ? kMaroon : palette().buttonText().color());
        QFont f = font();
        f.setBold(pressed);
        painter->setFont(f);
        // A pressed title's text shifts one pixel right and one down, with the bool pressed
        // counting as 1.
        const QRect textRect = rect.adjusted(4, 0, -4, 0).translated(pressed ? 1 : 0, pressed);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          model()->headerData(logicalIndex, Qt::Horizontal).toString());
        painter->restore();
    }

private:
    RegisterWindow *m_window;
};

} // namespace

RegisterWindow::RegisterWindow(offers::RegisterKind kind, StoreTable *table,
                               const QList<Column> &columns, HeaderEditor headerEditor,
                               QWidget *parent)
    : QDialog(parent), m_kind(kind), m_table(table), m_headerEditor(std::move(headerEditor)),
      m_lastFolder(QCoreApplication::applicationDirPath() + u"/"_s)
{
    setMinimumSize(500, 300);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    // Find strip.
    auto *bul = new QLabel(u" &Bul"_s, this);
    QFont bold = bul->font();
    bold.setBold(true);
    bul->setFont(bold);
    findNumber = new QLineEdit(this);
    findNumber->setObjectName(u"edBulID"_s);
    // Digits, dots, commas and blanks are accepted, so a number can be typed with separators.
    findNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.,\\s]*"_s), findNumber));
    findNumber->setMaximumWidth(90);
    findDate = new QLineEdit(this);
    findDate->setObjectName(u"edBulTarih"_s);
    // The mask takes digits in day.month.year places and shows empty places as underscores.
    findDate->setInputMask(u"00.00.0000;_"_s);
    findDate->setMaximumWidth(90);
    findTrackingCode = new QLineEdit(this);
    findTrackingCode->setObjectName(u"edBulTakip"_s);
    findTrackingCode->setToolTip(u"F9"_s);
    findCustomer = new QLineEdit(this);
    findCustomer->setObjectName(u"edBulMusteri"_s);
    bul->setBuddy(findNumber);
    auto *find = new QHBoxLayout;
    find->addWidget(bul);
    const auto addFind = [&](const QString &label, QLineEdit *edit, int stretch) {
        auto *l = new QLabel(label, this);
        l->setBuddy(edit);
        find->addWidget(l);
        find->addWidget(edit, stretch);
    };
    // The number label reads "Hesap ID" for calculations and "ID" for proformas.
    addFind(kind == offers::RegisterKind::Calculations ? u"Hesap ID  :"_s : u"ID  :"_s, findNumber,
            0);
    addFind(u"Tarih :"_s, findDate, 0);
    addFind(u"Takip Kodu :"_s, findTrackingCode, 1);
    addFind(u"Müşteri :"_s, findCustomer, 2);
    connect(findNumber, &QLineEdit::textEdited, this, &RegisterWindow::findNumberEdited);
    connect(findNumber, &QLineEdit::editingFinished, this, [this] {
        // The number is shown with thousands separators.
        QString digits = findNumber->text();
        // Every non-digit is dropped, so "12.345" becomes 12345 and is shown again with "#,##0".
        // Text with no digits fails toLongLong and stays as typed.
        digits.remove(QRegularExpression(u"[^0-9]"_s));
        bool ok = false;
        const qlonglong n = digits.toLongLong(&ok);
        if (ok)
            findNumber->setText(num::formatFloat(u"#,##0"_s, double(n)));
    });
    connect(findDate, &QLineEdit::textEdited, this, &RegisterWindow::findDateEdited);
    connect(findTrackingCode, &QLineEdit::textEdited, this,
            &RegisterWindow::findTrackingCodeEdited);
    connect(findCustomer, &QLineEdit::textEdited, this, &RegisterWindow::findCustomerEdited);

    // Grid.
    m_model = new offers::RegisterModel(kind, table, columns, this);
    grid = new QTableView(this);
    grid->setObjectName(u"grid"_s);
    // The custom header is installed before the model, so the model is set on it and it paints
    // this model's titles.
    grid->setHorizontalHeader(new RegisterHeader(this, grid));
    grid->setModel(m_model);
    grid->setItemDelegate(new RegisterDelegate(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Each row is the font's height plus 4 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setMinimumSectionSize(20);
    // Grid column c is entry c of columns and takes that entry's width and visibility.
    for (int c = 0; c < columns.size(); ++c) {
        grid->setColumnWidth(c, columns[c].width);
        grid->setColumnHidden(c, !columns[c].visible);
    }
    // The filter rescales the columns when the grid's width changes.
    grid->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &RegisterWindow::titleClicked);
    connect(grid, &QTableView::doubleClicked, this, [this] { editRow(); });
    // Moves in the grid come back through viewMoved, which moves the table.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RegisterWindow::viewMoved);

    notes = new QPlainTextEdit(this);
    notes->setObjectName(u"mmAciklama"_s);
    notes->setReadOnly(true);
    notes->setMaximumHeight(70);

    // An empty row between the notes and the buttons, for the subclasses' widgets.
    m_extraRow = new QHBoxLayout;

    addFromFileButton = new QPushButton(u"Dosyadan Ekle"_s, this);
    addFromFileButton->setObjectName(u"btnDosyadan"_s);
    addFromFolderButton = new QPushButton(u"Klasörden Ekle"_s, this);
    addFromFolderButton->setObjectName(u"btnKlasorden"_s);
    editButton = new QPushButton(u"&Düzelt"_s, this);
    editButton->setObjectName(u"btnDuzelt"_s);
    duplicateButton = new QPushButton(u"Çoğalt"_s, this);
    duplicateButton->setObjectName(u"btnCogalt"_s);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    chooseButton = new QPushButton(u"SEÇ"_s, this);
    chooseButton->setObjectName(u"btnSec"_s);
    chooseButton->setFont(bold);
    // With autoDefault off, Enter presses none of these buttons.
    for (QPushButton *b : {addFromFileButton, addFromFolderButton, editButton, duplicateButton,
                           cancelButton, chooseButton})
        b->setAutoDefault(false);
    connect(addFromFileButton, &QPushButton::clicked, this, &RegisterWindow::addFromFile);
    connect(addFromFolderButton, &QPushButton::clicked, this, &RegisterWindow::addFromFolder);
    connect(editButton, &QPushButton::clicked, this, &RegisterWindow::editRow);
    connect(duplicateButton, &QPushButton::clicked, this, &RegisterWindow::duplicateRow);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(chooseButton, &QPushButton::clicked, this, &RegisterWindow::chooseRow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addFromFileButton);
    buttons->addWidget(addFromFolderButton);
    buttons->addWidget(editButton);
    buttons->addWidget(duplicateButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(chooseButton);

    auto *column = new QVBoxLayout(this);
    column->addLayout(find);
    column->addWidget(grid, 1);
    column->addWidget(notes);
    column->addLayout(m_extraRow);
    column->addLayout(buttons);
    resize(760, 460);

    // Without a table no signals are connected, and updateButtons keeps the row commands disabled.
    if (m_table) {
        connect(m_table, &StoreTable::dataChanged, this, &RegisterWindow::refreshRows);
        connect(m_table, &StoreTable::currentChanged, this, &RegisterWindow::tableMoved);
        connect(m_table, &StoreTable::stateChanged, this, &RegisterWindow::updateButtons);
    }
    // The grid shows the rows of a finished edit only (the header dialog of
    // a new row runs on the same table).
    m_model->reload();
    // Puts the grid on the table's current record and sets the notes and buttons.
    tableMoved();
}

QString RegisterWindow::dataFolder() const
{
    return appState().dataFolder;
}

int RegisterWindow::columnOf(const QString &field) const
{
    const auto &cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].field == field)
            return c;
    return -1;
}

int RegisterWindow::pressedColumn() const
{
    if (!m_table)
        return -1;
    // The index name is matched case-insensitively. An empty name means ordering by fields, which
    // counts as the NUM title only when those fields are exactly NUM; an empty name with fields
    // TARIH presses no title.
    const QString index = m_table->indexName();
    for (const TitleOrder &o : kTitleOrders)
        if (index.compare(QLatin1String(o.index), Qt::CaseInsensitive) == 0) {
            if (index.isEmpty() && m_table->orderFields() != QStringList{u"NUM"_s})
                return -1;
            return columnOf(QLatin1String(o.field));
        }
    return -1;
}

void RegisterWindow::refreshRows()
{
    // Blocking the selection model keeps the model reset from firing viewMoved with a stale row;
    // tableMoved then puts the grid back on the table's record.
    const QSignalBlocker block(grid->selectionModel());
    m_model->reload();
    tableMoved();
}

void RegisterWindow::tableMoved()
{
    // With a filter on, a current row that is not listed gives way to the
    // first listed one.
    if (m_table && m_table->isOpen() && !m_table->isEditing() && m_model->rowCount() > 0 &&
        m_model->viewRowOf(m_table->recNo()) < 0) {
        m_table->setRecNo(m_model->tableRowAt(0));
        return; // setRecNo comes back here
    }
    // -1 when there is no table or the current record is filtered out.
    const int viewRow = m_table ? m_model->viewRowOf(m_table->recNo()) : -1;
    // m_syncing is set while the grid is moved, so the currentRowChanged this fires does not reach
    // back into the table.
    if (!m_syncing) {
        m_syncing = true;
        if (viewRow >= 0) {
            // The grid keeps its current column, starting from the first.
            grid->setCurrentIndex(m_model->index(viewRow, qMax(0, grid->currentIndex().column())));
            grid->scrollTo(m_model->index(viewRow, 0));
        } else {
            grid->setCurrentIndex({});
        }
        m_syncing = false;
    }
    // The notes are filled only for a listed row.
    notes->setPlainText(viewRow >= 0 ? m_table->text(u"ACIKLAMA"_s) : QString());
    grid->viewport()->update();
    currentRowChanged();
    updateButtons();
}

void RegisterWindow::viewMoved()
{
    // The table does not move while a row is being edited or while tableMoved is moving the grid.
    if (m_syncing || !m_table || m_table->isEditing())
        return;
    const int tableRow = m_model->tableRowAt(grid->currentIndex().row());
    if (tableRow >= 0 && tableRow != m_table->recNo()) {
        // setRecNo comes back through tableMoved, where m_syncing keeps it from touching the grid;
        // the call after it updates the notes and buttons.
        m_syncing = true;
        m_table->setRecNo(tableRow);
        m_syncing = false;
        tableMoved();
    }
}

// Does nothing here; subclasses refresh their own widgets that depend on the current row.
void RegisterWindow::currentRowChanged()
{
}

void RegisterWindow::updateButtons()
{
    // The row commands need an open table, at least one listed row and no edit in progress.
    const bool usable =
        m_table && m_table->isOpen() && m_model->rowCount() > 0 && !m_table->isEditing();
    editButton->setEnabled(usable);
    duplicateButton->setEnabled(usable);
    chooseButton->setEnabled(usable);
}

void RegisterWindow::findRow(offers::RegisterFindField field, const QString &typed)
{
    if (!m_table || !m_table->isOpen() || m_table->isEditing())
        return;
    QList<int> rows;
    // The search runs over the listed rows only, in view order, so a filtered-out row is never
    // found.
    for (int v = 0; v < m_model->rowCount(); ++v)
        rows.append(m_model->tableRowAt(v));
    const int row = offers::findRegisterRow(*m_table, rows, field, typed);
    // A negative result leaves the table where it was. A move reaches the grid through
    // currentChanged and tableMoved.
    if (row >= 0)
        m_table->setRecNo(row);
}

void RegisterWindow::findNumberEdited()
{
    findRow(offers::RegisterFindField::Number, findNumber->text());
}

void RegisterWindow::findDateEdited()
{
    findRow(offers::RegisterFindField::Date, findDate->text());
}

void RegisterWindow::findTrackingCodeEdited()
{
    findRow(offers::RegisterFindField::TrackingCode, findTrackingCode->text());
}

void RegisterWindow::findCustomerEdited()
{
    findRow(offers::RegisterFindField::Customer, findCustomer->text());
}

void RegisterWindow::titleClicked(int column)
{
    if (!m_table || column < 0 || column >= m_model->columns().size() || m_table->isEditing())
        return;
    const TitleOrder *order = orderOfField(m_model->columns()[column].field);
    if (!order)
        return;
    // An empty index string selects the primary order by NUM through the order fields instead of
    // an index name.
    if (*order->index == 0)
        m_table->setOrderFields({u"NUM"_s});
    else
        m_table->setIndexName(QLatin1String(order->index));
    // Repaints the titles so that the pressed one follows the new order.
    grid->horizontalHeader()->viewport()->update();
}

void RegisterWindow::addFromFile()
{
    if (!m_table)
        return;
    // The subclass hook runs before the import; for proformas it turns the filter off.
    beforeImport();
    offers::addFromFileDialog(m_kind, *m_table, m_lastFolder, dataFolder());
}

void RegisterWindow::addFromFolder()
{
    if (!m_table)
        return;
    beforeImport();
    // The grid is updated once at the end, not for every imported file.
    disconnect(m_table, &StoreTable::dataChanged, this, &RegisterWindow::refreshRows);
    grid->setUpdatesEnabled(false);
    offers::addFromFolderDialog(m_kind, *m_table, m_lastFolder, dataFolder());
    grid->setUpdatesEnabled(true);
    // The single refresh after reconnecting shows every imported row, and the window is brought
    // back to the front after the folder dialog.
    connect(m_table, &StoreTable::dataChanged, this, &RegisterWindow::refreshRows);
    refreshRows();
    raise();
    activateWindow();
    update();
}

void RegisterWindow::editRow()
{
    if (!m_table || m_model->rowCount() == 0 || !editButton->isEnabled())
        return;
    // A row that cannot be put into edit state is not edited.
    if (!beginEdit(*m_table))
        return;
    const QString caption = m_kind == offers::RegisterKind::Calculations
                                ? u"Hesap Dosyası"_s + u" (Düzelt)"_s
                                : u"Proforma"_s + u" (Düzelt)"_s;
    // Any result but Accepted, LoadResult included, leaves no edit behind. The grid is then
    // reloaded to show the saved or restored row.
    if (runHeaderEditor(caption) != QDialog::Accepted && m_table->isEditing())
        m_table->cancel();
    refreshRows();
}

void RegisterWindow::duplicateRow()
{
    if (!m_table || !duplicateButton->isEnabled())
        return;
    // A row without its file is not copied, silently; a copy that fails beeps.
    if (!QFileInfo::exists(offers::registerFile(m_kind, *m_table, dataFolder())))
        return;
    if (!offers::duplicateRow(m_kind, *m_table, dataFolder()))
        QApplication::beep();
    refreshRows();
}

void RegisterWindow::chooseRow()
{
    // The chosen row is the table's current record when exec returns Accepted.
    if (chooseButton->isEnabled())
        accept();
}

void RegisterWindow::keyPressEvent(QKeyEvent *event)
{
    // F9 puts the caret in the tracking-code search field with its text selected.
    if (event->key() == Qt::Key_F9) {
        findTrackingCode->setFocus(Qt::ShortcutFocusReason);
        findTrackingCode->selectAll();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RegisterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid has its real width only once shown, so the columns are first scaled here.
    scaleColumns();
}

int RegisterWindow::targetWidth() const
{
    // Leaves room for the vertical scroll bar plus 10 pixels.
    return grid->width() - grid->verticalScrollBar()->sizeHint().width() - 10;
}

void RegisterWindow::scaleColumns()
{
    QList<int> visible;
    int sum = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            visible.append(c);
            sum += grid->columnWidth(c);
        }
    const int target = targetWidth();
    // Differences smaller than the number of visible columns are left alone, since rounding alone
    // can produce them.
    if (visible.isEmpty() || sum <= 0 || target <= 0 || std::abs(target - sum) < visible.size())
        return;
    int newSum = 0;
    QList<int> widths;
    for (int c : visible) {
        // Each visible width scales by target/sum, with a 20-pixel floor. Three columns of 100
        // with a target of 400 become 133 each, summing to 399, and the first then takes the
        // missing pixel and becomes 134.
        const int w = qMax(20, int(std::lround(double(grid->columnWidth(c)) * target / sum)));
        widths.append(w);
        newSum += w;
    }
    // The first visible column takes up the rounding difference.
    widths[0] = qMax(20, widths[0] + target - newSum);
    for (int i = 0; i < visible.size(); ++i)
        grid->setColumnWidth(visible[i], widths[i]);
}

bool RegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::Resize) {
        const int w = grid->width();
        // Resizes that change only the height leave the widths alone.
        if (w != m_gridWidth) {
            scaleColumns();
            m_gridWidth = w;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int RegisterWindow::runHeaderEditor(const QString &caption)
{
    // A header editor passed in takes precedence over the subclass's own.
    if (m_headerEditor)
        return m_headerEditor(m_table, caption, this);
    return runOwnHeaderEditor(caption);
}

QList<RegisterWindow::Column> RegisterWindow::registerColumns(bool withSizes)
{
    // The hidden preparer's width goes half to the customer, half to the
    // description.
    const int hidden = 100;
    // Customer and description each get 130 plus half of 100, 180 pixels, while HAZIRLAYAN starts
    // hidden.
    QList<RegisterWindow::Column> cols = {
        {u"NUM"_s, u"#"_s, 45, true},
        {u"TARIH"_s, u"Tarih"_s, 82, true},
        {u"TAKIPKODU"_s, u"Takip Kodu"_s, 90, true},
        {u"ADSOYAD"_s, u"Müşteri"_s, 130 + hidden / 2, true},
        {u"BOYUTLAR"_s, u"Boyutlar"_s, 75, true},
        {u"TANIM"_s, u"Tanım"_s, 130 + hidden - hidden / 2, true},
        {u"HAZIRLAYAN"_s, u"Hazırlayan"_s, hidden, false},
        {u"DTARIH"_s, u"Değişiklik"_s, 82, true},
    };
    if (!withSizes)
        cols.removeAt(4);
    return cols;
}

bool chooseRegisterRow(offers::RegisterKind kind, QWidget *parent, bool toLast,
                       HeaderEditor headerEditor)
{
    // Calculations use TBHESAP and proformas use TBPROF.
    StoreTable *table = kind == offers::RegisterKind::Calculations ? catalogueStore().TBHESAP
                                                                   : catalogueStore().TBPROF;
    // A closed table is opened through openTableWithRepair; if that fails, no window is shown and
    // the result is false.
    if (!table->isOpen() && !openTableWithRepair(*table, false, false))
        return false;
    // A pending edit is dropped so the window starts outside edit state.
    if (table->isEditing())
        table->cancel();
    // toLast starts the grid on the last row in the table's order.
    if (toLast)
        table->last();
    std::unique_ptr<RegisterWindow> window;
    if (kind == offers::RegisterKind::Calculations)
        window =
            std::make_unique<CalculationRegisterWindow>(table, std::move(headerEditor), parent);
    else
        window = std::make_unique<ProformaRegisterWindow>(table, std::move(headerEditor), parent);
    // The window is destroyed on return. An accepted exec leaves the chosen row as the table's
    // current record.
    return window->exec() == QDialog::Accepted;
}
