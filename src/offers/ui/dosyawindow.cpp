/*
 * Runs the register windows of saved calculations and proformas: a find strip, a grid over a
 * StoreTable, the selected row's notes and buttons to import, edit, duplicate and choose rows.
 * RegisterModel maps grid rows to table rows and can limit proformas to those with an order file.
 * The window keeps the table's current record and the grid's current row in step through
 * tableMoved and viewMoved, and m_syncing stops either from echoing the other. Clicking a sortable
 * title switches the table's order, which RegisterHeader draws pressed. TFHESAPDOSYA and
 * TFPRODOSYA add their header editors, and chooseRegisterRow opens the table and runs one of them
 * modally.
 */
#include "offers/ui/dosyawindow.h"

#include "catalogue/ui/htmlform.h"
#include "catalogue/ui/htmlviewer.h"
#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/ui/proedit.h"
#include "platform/dialogs.h"
#include "poolcalc/ui/calculationheaderdialog.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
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

namespace
{

// One editor for the whole process, empty until setCalculationHeaderEditor stores one; while
// empty, TFHESAPDOSYA uses its own dialog.
HeaderEditor &calculationHeaderEditor()
{
    static HeaderEditor editor;
    return editor;
}

// The order of each sortable title: "" is the primary order by NUM.
struct TitleOrder {
    const char *field;
    const char *index;
};
// Only the titles of these fields are sortable; an empty index means ordering by the NUM field
// through setOrderFields rather than by a named index.
constexpr TitleOrder kTitleOrders[] = {
    {"NUM", ""},
    {"TARIH", "byTARIH"},
    {"ADSOYAD", "byADSOYAD"},
    {"HAZIRLAYAN", "byHAZIRLAYANTARIH"},
    {"TAKIPKODU", "byTAKIP"},
};

// Null for a field not listed, such as BOYUTLAR, whose title then stays unsortable.
const TitleOrder *orderOfField(const QString &field)
{
    for (const TitleOrder &o : kTitleOrders)
        if (field == QLatin1String(o.field))
            return &o;
    return nullptr;
}

const QColor kLightTitle(0xFF, 0xFF, 0xE1);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kOrdered(0x80, 0xE0, 0x80);

} // namespace

// Takes effect on the next header edit of a TFHESAPDOSYA.
void setCalculationHeaderEditor(HeaderEditor editor)
{
    calculationHeaderEditor() = std::move(editor);
}

namespace offers
{

// The rows of the register as the grid shows them: the table's rows in its
// order, only the ordered proformas while that filter is on.
class RegisterModel : public QAbstractTableModel
{
public:
    // The columns are kept by value; the row list stays empty until reload() runs.
    RegisterModel(RegisterKind kind, StoreTable *table, const QList<TRegisterWindow::Column> &cols,
                  QObject *parent)
        : QAbstractTableModel(parent), m_kind(kind), m_table(table), m_columns(cols)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_columns.size())
            return m_columns[section].title;
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Guards rows a reload has just dropped.
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const int tableRow = m_rows[index.row()];
        // The current row is drawn by comparing with the table's record, because the delegate
        // strips the style's selection colours.
        const bool current = tableRow == m_table->recNo();
        switch (role) {
        case Qt::DisplayRole:
            return displayText(tableRow, m_columns[index.column()].field);
        case Qt::BackgroundRole:
            // Ordered proformas are green, grey when current; every other row is white, black when
            // current, with yellow text when current.
            if (m_kind == RegisterKind::Proformas && m_ordered.value(tableRow))
                return QColor(current ? Qt::gray : kOrdered);
            return QColor(current ? Qt::black : Qt::white);
        case Qt::ForegroundRole:
            return QColor(current ? Qt::yellow : Qt::black);
        default:
            return {};
        }
    }

    QString displayText(int tableRow, const QString &field) const
    {
        // A null value shows as empty text.
        const QVariant v = m_table->valueAt(tableRow, field);
        if (v.isNull())
            return {};
        // NUM is shown with grouped thousands, and dates as dd.MM.yyyy; an invalid date shows
        // empty.
        if (field == u("NUM"))
            return num::formatFloat(u("#,###"), v.toDouble());
        if (field == u("TARIH") || field == u("DTARIH")) {
            const QDate d = v.toDate();
            return d.isValid() ? d.toString(u("dd.MM.yyyy")) : QString();
        }
        return v.toString();
    }

    // The order file of a table row (proformas).
    QString orderFileOf(int tableRow) const
    {
        // The register file with a ".prf" suffix removed, then "-sip.html" added: "x.prf" gives
        // "x-sip.html", while any other name keeps its suffix and gets the addition after it.
        QString file =
            registerFile(RegisterKind::Proformas, m_table->valueAt(tableRow, u("NUM")).toInt(),
                         m_table->valueAt(tableRow, u("TARIH")).toDate(),
                         m_table->valueAt(tableRow, u("DEZSIS")).toString(), appState().dataFolder);
        if (file.endsWith(u(".prf"), Qt::CaseInsensitive))
            file.chop(4);
        return file + u("-sip.html");
    }

    void reload()
    {
        beginResetModel();
        m_rows.clear();
        m_ordered.clear();
        // A closed table lists no rows.
        const int n = m_table->isOpen() ? m_table->recordCount() : 0;
        for (int r = 0; r < n; ++r) {
            bool ordered = false;
            if (m_kind == RegisterKind::Proformas) {
                // m_ordered is filled for every table row, listed or not, so data() can look it up
                // by table row; for calculations it stays empty and value() gives false. Each
                // proforma's file is checked on every reload.
                ordered = QFileInfo::exists(orderFileOf(r));
                m_ordered.append(ordered);
            }
            // With the filter off every row is listed; with it on only the ordered ones.
            if (!m_onlyOrdered || ordered)
                m_rows.append(r);
        }
        endResetModel();
    }

    void setOnlyOrdered(bool only)
    {
        m_onlyOrdered = only;
        reload();
    }
    bool onlyOrdered() const { return m_onlyOrdered; }

    // -1 when the view row is out of range, as for row 0 of an empty grid.
    int tableRowAt(int viewRow) const
    {
        return viewRow >= 0 && viewRow < m_rows.size() ? m_rows[viewRow] : -1;
    }
    // -1 when the table row is not listed because of the filter.
    int viewRowOf(int tableRow) const { return int(m_rows.indexOf(tableRow)); }
    const QList<TRegisterWindow::Column> &columns() const { return m_columns; }

private:
    RegisterKind m_kind;
    StoreTable *m_table;
    QList<TRegisterWindow::Column> m_columns;
    QList<int> m_rows;
    QList<bool> m_ordered;
    bool m_onlyOrdered = false;
};

} // namespace offers

namespace
{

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
        // Dropping the selected and focus states lets the model's background and text colours show
        // unchanged.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};

// Column titles: the sortable ones on a light background, the one of the
// current order pressed and in maroon.
class RegisterHeader : public QHeaderView
{
public:
    RegisterHeader(TRegisterWindow *window, QWidget *parent)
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
        // The header's model is the RegisterModel set in the window's constructor.
        const auto *cols = &static_cast<offers::RegisterModel *>(model())->columns();
        const bool sortable =
            logicalIndex < cols->size() && orderOfField(cols->at(logicalIndex).field);
        const bool pressed = logicalIndex == m_window->pressedColumn();
        painter->save();
        // Sortable titles get the light background, the rest the palette's button colour.
        painter->fillRect(rect, sortable ? kLightTitle : palette().button().color());
        qDrawShadePanel(painter, rect, palette(), pressed, 1);
        painter->setPen(pressed ? kMaroon : palette().buttonText().color());
        QFont f = font();
        f.setBold(pressed);
        painter->setFont(f);
        // The pressed title is drawn sunken, bold and maroon, with its text shifted one pixel
        // right and one down (the bool converts to 1).
        const QRect textRect = rect.adjusted(4, 0, -4, 0).translated(pressed ? 1 : 0, pressed);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          model()->headerData(logicalIndex, Qt::Horizontal).toString());
        painter->restore();
    }

private:
    TRegisterWindow *m_window;
};

} // namespace

// m_lastFolder starts at the application's folder with a trailing slash and is handed to the
// import dialogs, which may change it.
TRegisterWindow::TRegisterWindow(offers::RegisterKind kind, StoreTable *table,
                                 const QList<Column> &columns, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_table(table),
      m_lastFolder(QCoreApplication::applicationDirPath() + u("/"))
{
    setMinimumSize(500, 300);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    // Find strip.
    auto *bul = new QLabel(u(" &Bul"), this);
    QFont bold = bul->font();
    bold.setBold(true);
    bul->setFont(bold);
    edBulID = new QLineEdit(this);
    edBulID->setObjectName(u("edBulID"));
    // Digits, dots, commas and spaces are allowed, so a number shown with thousands separators
    // stays editable.
    edBulID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u("[0-9.,\\s]*")), edBulID));
    edBulID->setMaximumWidth(90);
    edBulTarih = new QLineEdit(this);
    edBulTarih->setObjectName(u("edBulTarih"));
    // The mask fixes the date shape; edBulTarihChange ignores the text until it forms a valid
    // date.
    edBulTarih->setInputMask(u("00.00.0000;_"));
    edBulTarih->setMaximumWidth(90);
    edBulTakip = new QLineEdit(this);
    edBulTakip->setObjectName(u("edBulTakip"));
    edBulTakip->setToolTip(u("F9"));
    edBulMusteri = new QLineEdit(this);
    edBulMusteri->setObjectName(u("edBulMusteri"));
    bul->setBuddy(edBulID);
    auto *find = new QHBoxLayout;
    find->addWidget(bul);
    const auto addFind = [&](const QString &label, QLineEdit *edit, int stretch) {
        auto *l = new QLabel(label, this);
        l->setBuddy(edit);
        find->addWidget(l);
        find->addWidget(edit, stretch);
    };
    addFind(kind == offers::RegisterKind::Calculations ? u("Hesap ID  :") : u("ID  :"), edBulID, 0);
    addFind(u("Tarih :"), edBulTarih, 0);
    addFind(u("Takip Kodu :"), edBulTakip, 1);
    addFind(u("Müşteri :"), edBulMusteri, 2);
    connect(edBulID, &QLineEdit::textEdited, this, &TRegisterWindow::edBulIDChange);
    // Once editing ends, the digits are shown again with grouped thousands; text with no digits is
    // left as it is.
    connect(edBulID, &QLineEdit::editingFinished, this, [this] {
        // The number is shown with thousands separators.
        QString digits = edBulID->text();
        digits.remove(QRegularExpression(u("[^0-9]")));
        bool ok = false;
        const qlonglong n = digits.toLongLong(&ok);
        if (ok)
            edBulID->setText(num::formatFloat(u("#,##0"), double(n)));
    });
    connect(edBulTarih, &QLineEdit::textEdited, this, &TRegisterWindow::edBulTarihChange);
    connect(edBulTakip, &QLineEdit::textEdited, this, &TRegisterWindow::edBulTakipChange);
    connect(edBulMusteri, &QLineEdit::textEdited, this, &TRegisterWindow::edBulMusteriChange);

    // Grid.
    m_model = new offers::RegisterModel(kind, table, columns, this);
    // The grid shows the model's rows; the table's record, not the view's selection, decides which
    // row is current.
    grid = new QTableView(this);
    grid->setObjectName(u("grid"));
    grid->setHorizontalHeader(new RegisterHeader(this, grid));
    grid->setModel(m_model);
    grid->setItemDelegate(new RegisterDelegate(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setMinimumSectionSize(20);
    for (int c = 0; c < columns.size(); ++c) {
        grid->setColumnWidth(c, columns[c].width);
        grid->setColumnHidden(c, !columns[c].visible);
    }
    // The grid's resizes reach eventFilter, which rescales the columns.
    grid->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TRegisterWindow::gridTitleClick);
    // A double-click edits the row, with the same checks as the button.
    connect(grid, &QTableView::doubleClicked, this, [this] { btnDuzeltClick(); });
    // A row the user picks in the grid moves the table through viewMoved.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TRegisterWindow::viewMoved);

    mmAciklama = new QPlainTextEdit(this);
    mmAciklama->setObjectName(u("mmAciklama"));
    mmAciklama->setReadOnly(true);
    mmAciklama->setMaximumHeight(70);

    m_extraRow = new QHBoxLayout;

    btnDosyadan = new QPushButton(u("Dosyadan Ekle"), this);
    btnDosyadan->setObjectName(u("btnDosyadan"));
    btnKlasorden = new QPushButton(u("Klasörden Ekle"), this);
    btnKlasorden->setObjectName(u("btnKlasorden"));
    btnDuzelt = new QPushButton(u("&Düzelt"), this);
    btnDuzelt->setObjectName(u("btnDuzelt"));
    btnCogalt = new QPushButton(u("Çoğalt"), this);
    btnCogalt->setObjectName(u("btnCogalt"));
    btnVazgec = new QPushButton(u("&Vazgeç"), this);
    btnVazgec->setObjectName(u("btnVazgec"));
    btnSec = new QPushButton(u("SEÇ"), this);
    btnSec->setObjectName(u("btnSec"));
    btnSec->setFont(bold);
    // No button becomes the default when it takes focus.
    for (QPushButton *b : {btnDosyadan, btnKlasorden, btnDuzelt, btnCogalt, btnVazgec, btnSec})
        b->setAutoDefault(false);
    connect(btnDosyadan, &QPushButton::clicked, this, &TRegisterWindow::btnDosyadanClick);
    connect(btnKlasorden, &QPushButton::clicked, this, &TRegisterWindow::btnKlasordenClick);
    connect(btnDuzelt, &QPushButton::clicked, this, &TRegisterWindow::btnDuzeltClick);
    connect(btnCogalt, &QPushButton::clicked, this, &TRegisterWindow::btnCogaltClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSec, &QPushButton::clicked, this, &TRegisterWindow::btnSecClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDosyadan);
    buttons->addWidget(btnKlasorden);
    buttons->addWidget(btnDuzelt);
    buttons->addWidget(btnCogalt);
    buttons->addStretch(1);
    buttons->addWidget(btnVazgec);
    buttons->addWidget(btnSec);

    auto *column = new QVBoxLayout(this);
    column->addLayout(find);
    column->addWidget(grid, 1);
    column->addWidget(mmAciklama);
    column->addLayout(m_extraRow);
    column->addLayout(buttons);
    resize(760, 460);

    // A window built without a table gets no signals and keeps its buttons off.
    if (m_table) {
        connect(m_table, &StoreTable::dataChanged, this, &TRegisterWindow::refreshRows);
        connect(m_table, &StoreTable::currentChanged, this, &TRegisterWindow::tableMoved);
        connect(m_table, &StoreTable::stateChanged, this, &TRegisterWindow::updateButtons);
    }
    // The grid shows the rows of a finished edit only (the header dialog of
    // a new row runs on the same table).
    m_model->reload();
    // Puts the grid on the table's current record and sets the buttons for the first time.
    tableMoved();
}

QString TRegisterWindow::dataFolder() const
{
    return appState().dataFolder;
}

int TRegisterWindow::columnOf(const QString &field) const
{
    const auto &cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].field == field)
            return c;
    return -1;
}

int TRegisterWindow::pressedColumn() const
{
    if (!m_table)
        return -1;
    const QString index = m_table->indexName();
    // The table's index name is compared without regard to case.
    for (const TitleOrder &o : kTitleOrders)
        if (index.compare(QLatin1String(o.index), Qt::CaseInsensitive) == 0) {
            // An empty index counts as the NUM order only when the order fields are exactly NUM;
            // any other field order presses no title.
            if (index.isEmpty() && m_table->orderFields() != QStringList{u("NUM")})
                return -1;
            return columnOf(QLatin1String(o.field));
        }
    return -1;
}

void TRegisterWindow::refreshRows()
{
    // Blocking the selection model keeps the model reset from firing viewMoved; tableMoved then
    // puts the grid back on the table's record.
    const QSignalBlocker block(grid->selectionModel());
    m_model->reload();
    tableMoved();
}

// Brings the grid, the notes box, the subclass hook and the buttons in line with the table's
// current record; it runs on every table move.
void TRegisterWindow::tableMoved()
{
    // With a filter on, a current row that is not listed gives way to the
    // first listed one.
    if (m_table && m_table->isOpen() && !m_table->isEditing() && m_model->rowCount() > 0 &&
        m_model->viewRowOf(m_table->recNo()) < 0) {
        // The move raises currentChanged, which re-enters this method with a listed row.
        m_table->setRecNo(m_model->tableRowAt(0));
        return; // setRecNo comes back here
    }
    const int viewRow = m_table ? m_model->viewRowOf(m_table->recNo()) : -1;
    // When viewMoved moved the table, the grid is already on the row and is left alone; setting
    // the index here fires viewMoved, which returns at once while m_syncing is set.
    if (!m_syncing) {
        m_syncing = true;
        if (viewRow >= 0) {
            // Keeps the column the user was in.
            grid->setCurrentIndex(m_model->index(viewRow, qMax(0, grid->currentIndex().column())));
            grid->scrollTo(m_model->index(viewRow, 0));
        } else {
            grid->setCurrentIndex({});
        }
        m_syncing = false;
    }
    // Shows the notes of a listed current row, otherwise empty.
    mmAciklama->setPlainText(viewRow >= 0 ? m_table->text(u("ACIKLAMA")) : QString());
    grid->viewport()->update();
    // Hook for the subclasses, called on every move.
    currentRowChanged();
    updateButtons();
}

void TRegisterWindow::viewMoved()
{
    if (m_syncing || !m_table || m_table->isEditing())
        return;
    // Moves the table to the row picked in the grid; calling tableMoved after m_syncing is cleared
    // brings the notes and buttons along.
    const int tableRow = m_model->tableRowAt(grid->currentIndex().row());
    if (tableRow >= 0 && tableRow != m_table->recNo()) {
        m_syncing = true;
        m_table->setRecNo(tableRow);
        m_syncing = false;
        tableMoved();
    }
}

// Does nothing by default; TFPRODOSYA overrides it.
void TRegisterWindow::currentRowChanged()
{
}

void TRegisterWindow::updateButtons()
{
    // Edit, duplicate and choose stay off while the table is closed, empty in the grid or in edit
    // state.
    const bool usable =
        m_table && m_table->isOpen() && m_model->rowCount() > 0 && !m_table->isEditing();
    btnDuzelt->setEnabled(usable);
    btnCogalt->setEnabled(usable);
    btnSec->setEnabled(usable);
}

// Searches the listed rows in grid order and moves the table to the first match; no match, an edit
// in progress or a closed table leaves the current row alone.
void TRegisterWindow::findFirst(const std::function<bool(int)> &match)
{
    if (!m_table || !m_table->isOpen() || m_table->isEditing())
        return;
    for (int v = 0; v < m_model->rowCount(); ++v) {
        const int r = m_model->tableRowAt(v);
        if (match(r)) {
            m_table->setRecNo(r);
            return;
        }
    }
}

void TRegisterWindow::edBulIDChange()
{
    QString digits = edBulID->text();
    // Separators are dropped, so "1.234" searches for 1234; text with no digits searches nothing.
    digits.remove(QRegularExpression(u("[^0-9]")));
    bool ok = false;
    const qlonglong wanted = digits.toLongLong(&ok);
    if (!ok)
        return;
    findFirst([&](int r) {
        const QVariant v = m_table->valueAt(r, u("NUM"));
        return !v.isNull() && v.toLongLong() == wanted;
    });
}

void TRegisterWindow::edBulTarihChange()
{
    // A partly typed date is invalid and moves nothing.
    const QDate wanted = QDate::fromString(edBulTarih->text(), u("dd.MM.yyyy"));
    if (!wanted.isValid())
        return;
    findFirst([&](int r) { return m_table->valueAt(r, u("TARIH")).toDate() == wanted; });
}

void TRegisterWindow::edBulTakipChange()
{
    // A prefix match of the upper-cased text against the stored value as it stands; empty text
    // matches the first listed row.
    const QString wanted = toTurkishUpper(edBulTakip->text());
    findFirst(
        [&](int r) { return m_table->valueAt(r, u("TAKIPKODU")).toString().startsWith(wanted); });
}

void TRegisterWindow::edBulMusteriChange()
{
    const QString wanted = toTurkishUpper(edBulMusteri->text());
    findFirst(
        [&](int r) { return m_table->valueAt(r, u("ADSOYAD")).toString().startsWith(wanted); });
}

void TRegisterWindow::gridTitleClick(int column)
{
    if (!m_table || column < 0 || column >= m_model->columns().size() || m_table->isEditing())
        return;
    // A click on a title that is not in kTitleOrders changes nothing.
    const TitleOrder *order = orderOfField(m_model->columns()[column].field);
    if (!order)
        return;
    if (*order->index == 0)
        m_table->setOrderFields({u("NUM")});
    else
        m_table->setIndexName(QLatin1String(order->index));
    // Repaints the titles so the new order's title is pressed.
    grid->horizontalHeader()->viewport()->update();
}

void TRegisterWindow::btnDosyadanClick()
{
    if (!m_table)
        return;
    beforeImport();
    offers::addFromFileDialog(m_kind, *m_table, m_lastFolder, dataFolder());
}

void TRegisterWindow::btnKlasordenClick()
{
    if (!m_table)
        return;
    beforeImport();
    // The grid is updated once at the end, not for every imported file.
    disconnect(m_table, &StoreTable::dataChanged, this, &TRegisterWindow::refreshRows);
    // Painting is held off while the folder is imported.
    grid->setUpdatesEnabled(false);
    offers::addFromFolderDialog(m_kind, *m_table, m_lastFolder, dataFolder());
    grid->setUpdatesEnabled(true);
    connect(m_table, &StoreTable::dataChanged, this, &TRegisterWindow::refreshRows);
    refreshRows();
    // Brings the window back to the front after the import's dialogs.
    raise();
    activateWindow();
    update();
}

void TRegisterWindow::btnDuzeltClick()
{
    if (!m_table || m_model->rowCount() == 0 || !btnDuzelt->isEnabled())
        return;
    // Nothing happens when the row cannot be put into edit state.
    if (!beginEdit(*m_table))
        return;
    const QString caption = m_kind == offers::RegisterKind::Calculations
                                ? u("Hesap Dosyası") + u(" (Düzelt)")
                                : u("Proforma") + u(" (Düzelt)");
    // Any answer but OK cancels an edit that is still open, so the row keeps its old values.
    if (runHeaderEditor(caption) != QDialog::Accepted && m_table->isEditing())
        m_table->cancel();
    refreshRows();
}

void TRegisterWindow::btnCogaltClick()
{
    if (!m_table || !btnCogalt->isEnabled())
        return;
    // A row without its file is not copied, silently; a copy that fails beeps.
    if (!QFileInfo::exists(offers::registerFile(m_kind, *m_table, dataFolder())))
        return;
    // The copy is looked for by the register kind's rules.
    if (!offers::duplicateRow(m_kind, *m_table, dataFolder()))
        QApplication::beep();
    refreshRows();
}

void TRegisterWindow::btnSecClick()
{
    // Keeps the double check with the button's state, so a disabled SEÇ never accepts.
    if (btnSec->isEnabled())
        accept();
}

void TRegisterWindow::keyPressEvent(QKeyEvent *event)
{
    // F9 jumps to the tracking-code find field with its text selected.
    if (event->key() == Qt::Key_F9) {
        edBulTakip->setFocus(Qt::ShortcutFocusReason);
        edBulTakip->selectAll();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRegisterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    scaleColumns();
}

int TRegisterWindow::targetWidth() const
{
    // The grid's width less a vertical scroll bar's width and 10 pixels of slack, so the columns
    // fit whether or not the bar shows.
    return grid->width() - grid->verticalScrollBar()->sizeHint().width() - 10;
}

void TRegisterWindow::scaleColumns()
{
    QList<int> visible;
    int sum = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            visible.append(c);
            sum += grid->columnWidth(c);
        }
    const int target = targetWidth();
    // Scales the visible columns to the target in proportion: widths 100 and 200 (sum 300) toward
    // a target of 600 become 200 and 400. It skips when the gap is smaller than the number of
    // visible columns, so three columns with a gap of 2 stay as they are.
    if (visible.isEmpty() || sum <= 0 || target <= 0 || std::abs(target - sum) < visible.size())
        return;
    int newSum = 0;
    QList<int> widths;
    for (int c : visible) {
        // No column goes below 20 pixels.
        const int w = qMax(20, int(std::lround(double(grid->columnWidth(c)) * target / sum)));
        widths.append(w);
        newSum += w;
    }
    // The first visible column takes up the rounding difference.
    widths[0] = qMax(20, widths[0] + target - newSum);
    for (int i = 0; i < visible.size(); ++i)
        grid->setColumnWidth(visible[i], widths[i]);
}

bool TRegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::Resize) {
        const int w = grid->width();
        // Only a change in width rescales; a height change leaves the columns.
        if (w != m_gridWidth) {
            scaleColumns();
            m_gridWidth = w;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

namespace
{

QList<TRegisterWindow::Column> registerColumns(bool withSizes)
{
    // The hidden preparer's width goes half to the customer, half to the
    // description.
    const int hidden = 100;
    // With hidden = 100, the customer and description columns both become 180 pixels wide.
    QList<TRegisterWindow::Column> cols = {
        {u("NUM"), u("#"), 45, true},
        {u("TARIH"), u("Tarih"), 82, true},
        {u("TAKIPKODU"), u("Takip Kodu"), 90, true},
        {u("ADSOYAD"), u("Müşteri"), 130 + hidden / 2, true},
        {u("BOYUTLAR"), u("Boyutlar"), 75, true},
        {u("TANIM"), u("Tanım"), 130 + hidden - hidden / 2, true},
        {u("HAZIRLAYAN"), u("Hazırlayan"), hidden, false},
        {u("DTARIH"), u("Değişiklik"), 82, true},
    };
    // Without sizes, index 4 (BOYUTLAR) is removed, which shifts the later columns down by one.
    if (!withSizes)
        cols.removeAt(4);
    return cols;
}

} // namespace

TFHESAPDOSYA::TFHESAPDOSYA(StoreTable *table, QWidget *parent)
    : TRegisterWindow(offers::RegisterKind::Calculations, table, registerColumns(true), parent)
{
    setObjectName(u("TFHESAPDOSYA"));
    setWindowTitle(u("HESAP DOSYALARI"));
    setProperty("helpContext", 500);
}

// A stored editor wins; otherwise the calculation header dialog runs modally on the table's
// current row.
int TFHESAPDOSYA::runHeaderEditor(const QString &caption)
{
    if (calculationHeaderEditor())
        return calculationHeaderEditor()(table(), caption, this);
    CalculationHeaderDialog header(table(), caption, this);
    return header.exec();
}

TFPRODOSYA::TFPRODOSYA(StoreTable *table, QWidget *parent)
    : TRegisterWindow(offers::RegisterKind::Proformas, table, registerColumns(false), parent)
{
    setObjectName(u("TFPRODOSYA"));
    setWindowTitle(u("PROFORMA FATURALAR"));
    setProperty("helpContext", 80);

    cbSiparisli = new QCheckBox(u("Sadece siparişi olanlar"), this);
    cbSiparisli->setObjectName(u("cbSiparisli"));
    btnSiparisGoster = new QPushButton(u("Sipariş Göster"), this);
    btnSiparisGoster->setObjectName(u("btnSiparisGoster"));
    btnSiparisGoster->setAutoDefault(false);
    extraRow()->addWidget(cbSiparisli);
    extraRow()->addStretch(1);
    extraRow()->addWidget(btnSiparisGoster);
    connect(cbSiparisli, &QCheckBox::toggled, this, &TFPRODOSYA::cbSiparisliClick);
    connect(btnSiparisGoster, &QPushButton::clicked, this, &TFPRODOSYA::btnSiparisGosterClick);
    // Called again now that the button exists, so its state matches the current row.
    currentRowChanged();
}

void TFPRODOSYA::cbSiparisliClick()
{
    // setOnlyOrdered already reloads; refreshRows then moves the table to the first listed row if
    // the current one was filtered out.
    model()->setOnlyOrdered(cbSiparisli->isChecked());
    refreshRows();
}

void TFPRODOSYA::currentRowChanged()
{
    // Constructed before the check box exists: the base calls this first.
    if (!btnSiparisGoster)
        return;
    // The show-order button needs a listed current row whose order file exists.
    const bool listed = table() && model()->viewRowOf(table()->recNo()) >= 0;
    btnSiparisGoster->setEnabled(listed &&
                                 QFileInfo::exists(offers::orderFile(*table(), dataFolder())));
}

void TFPRODOSYA::btnSiparisGosterClick()
{
    if (!table() || table()->isEmpty())
        return;
    // An empty table has no order to show.
    const QString path = offers::orderFile(*table(), dataFolder());
    QFile file(path);
    // A file that cannot be opened turns the button off.
    if (!file.open(QIODevice::ReadOnly)) {
        btnSiparisGoster->setEnabled(false);
        return;
    }
    // The order is read as Windows-1254 text and split into lines for the viewer.
    const QStringList lines = cp1254::decode(file.readAll()).split(QLatin1Char('\n'));
    TFHTMLFORM form(this);
    form.setWindowTitle(u("Sipariş"));
    // The viewer looks for files beside the order file, so names relative to that file resolve.
    form.viewer->setSearchPaths({QFileInfo(path).absolutePath()});
    form.viewer->setLines(lines);
    form.exec();
}

void TFPRODOSYA::beforeImport()
{
    // The filter is cleared before an import.
    cbSiparisli->setChecked(false);
}

int TFPRODOSYA::runHeaderEditor(const QString &caption)
{
    TFPROEDIT header(table(), caption, false, this);
    return header.exec();
}

void TFPRODOSYA::done(int result)
{
    // The filter is cleared on close; unticking reloads all rows, so the table is not left on a
    // filtered list.
    cbSiparisli->setChecked(false);
    TRegisterWindow::done(result);
}

bool chooseRegisterRow(offers::RegisterKind kind, QWidget *parent, bool toLast)
{
    StoreTable *table = kind == offers::RegisterKind::Calculations ? catalogueStore().TBHESAP
                                                                   : catalogueStore().TBPROF;
    // Opens a closed table, allowing its repair; when it cannot be opened there is no window and
    // no choice.
    if (!table->isOpen() && !openTableWithRepair(*table, false, false))
        return false;
    // A pending edit is dropped before the window shows.
    if (table->isEditing())
        table->cancel();
    // Starts on the last record when asked, as the calculation opener does.
    if (toLast)
        table->last();
    std::unique_ptr<TRegisterWindow> window;
    if (kind == offers::RegisterKind::Calculations)
        window = std::make_unique<TFHESAPDOSYA>(table, parent);
    else
        window = std::make_unique<TFPRODOSYA>(table, parent);
    // True only on accept, which leaves the table on the chosen row for registerFile to read.
    return window->exec() == QDialog::Accepted;
}
