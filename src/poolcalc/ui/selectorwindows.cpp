/*
 * Shows a modal list of catalogue rows from a Selector request, lets the user sort it by clicking
 * a column header or picking from the sort combo, and previews the selected row's product page in
 * the lower pane. The request's rows are never reordered: m_order holds the request row index for
 * each displayed position, and selection, preview, group lookup and the final choice all map back
 * through it, so the chosen result is a request row index. setRequest must run before the dialog
 * is shown, because it builds m_order and fills the list. The four window kinds differ in caption,
 * columns, sort entries and initial sort key, and the pump window also adds a curve chart beside
 * the preview. QtSelector builds the window for a request's kind and runs it modally.
 */
#include "poolcalc/ui/selectorwindows.h"

#include "catalogue/cataloguesource.h"
#include "catalogue/navigation.h"
#include "catalogue/pages.h"
#include "widgets/htmlwindow.h"
#include "widgets/htmlviewer.h"
#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "poolcalc/selection.h"
#include "poolcalc/pumpchart.h"
#include "poolcalc/ui/pumpcurvechart.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// The arrow shown in the header of the sort column.
QIcon arrowIcon(bool up)
{
    // Draws a 12×12 dark triangle on a transparent pixmap: pointing up for ascending order and
    // down for descending.
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (up) {
        path.moveTo(6, 2);
        path.lineTo(11, 9);
        path.lineTo(1, 9);
    } else {
        path.moveTo(1, 3);
        path.lineTo(11, 3);
        path.lineTo(6, 10);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(0x30, 0x30, 0x30));
    return QIcon(pm);
}

} // namespace

// ---------------------------------------------------------------------------

SelectorWindow::SelectorWindow(const QString &caption, const QStringList &columns,
                               const QStringList &sortItems, int initialSortKey, QWidget *parent)
    : QDialog(parent), m_sortKey(initialSortKey), m_up(arrowIcon(true)), m_down(arrowIcon(false))
{
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    lvListe = new QTreeWidget(this);
    lvListe->setObjectName(QStringLiteral("lvListe"));
    lvListe->setRootIsDecorated(false);
    lvListe->setUniformRowHeights(true);
    lvListe->setSelectionMode(QAbstractItemView::SingleSelection);
    lvListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvListe->setColumnCount(int(columns.size()));
    lvListe->setHeaderLabels(columns);
    lvListe->setAlternatingRowColors(true);
    QHeaderView *header = lvListe->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Column 1 takes the spare width; the other columns are fitted to their contents once
    // setRequest loads rows.
    header->setSectionResizeMode(1, QHeaderView::Stretch);

    HTMLGoster = new HtmlViewer(this);
    HTMLGoster->setObjectName(QStringLiteral("HTMLGoster"));

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(lvListe);
    m_splitter->addWidget(HTMLGoster);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);

    lblSiralama = new QLabel(QStringLiteral("Sıralama "), this);
    cbSiralama = new QComboBox(this);
    cbSiralama->setObjectName(QStringLiteral("cbSiralama"));
    cbSiralama->addItems(sortItems);
    // The combo starts on its last entry whatever the initial sort key is, and setRequest does the
    // same for new entries.
    cbSiralama->setCurrentIndex(int(sortItems.size()) - 1);
    cbSiralama->setMinimumContentsLength(16);
    lblSiralama->setBuddy(cbSiralama);

    btnGrup = new QPushButton(QStringLiteral("Seçili Ürünün &Grubu"), this);
    btnGrup->setObjectName(QStringLiteral("btnGrup"));
    btnSec = new QPushButton(QStringLiteral("&SEÇ"), this);
    btnSec->setObjectName(QStringLiteral("btnSec"));
    btnSec->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    for (QPushButton *b : {btnGrup, btnSec, btnVazgec})
        b->setMinimumWidth(110);
    btnGrup->setEnabled(false);
    // Both buttons need a selected row; lvListeSelectItem turns them on and off.
    btnSec->setEnabled(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblSiralama);
    bottom->addWidget(cbSiralama);
    bottom->addStretch(1);
    bottom->addWidget(btnGrup);
    bottom->addSpacing(16);
    bottom->addWidget(btnSec);
    bottom->addWidget(btnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);

    connect(lvListe, &QTreeWidget::itemSelectionChanged, this, &SelectorWindow::lvListeSelectItem);
    // A double click takes the same path as the choose button, so it closes the dialog only when a
    // row is selected.
    connect(lvListe, &QTreeWidget::itemDoubleClicked, this, [this] { btnSecClick(); });
    connect(header, &QHeaderView::sectionClicked, this, &SelectorWindow::lvListeColumnClick);
    // QComboBox emits activated only for user picks, so setting the index from code never resorts
    // the list.
    connect(cbSiralama, &QComboBox::activated, this, &SelectorWindow::cbSiralamaChange);
    connect(btnGrup, &QPushButton::clicked, this, &SelectorWindow::btnGrupClick);
    connect(btnSec, &QPushButton::clicked, this, &SelectorWindow::btnSecClick);
    connect(btnVazgec, &QPushButton::clicked, this, &SelectorWindow::btnVazgecClick);

    // Puts the arrow on the column named by the initial sort key before any request arrives.
    showArrow();
    placeOnScreen();
}

SelectorWindow::~SelectorWindow() = default;

void SelectorWindow::placeOnScreen()
{
    // Falls back to an 800×600 area when there is no primary screen.
    QRect area(0, 0, 800, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Keeps at least 700×500 and leaves margins: a 1920×1040 available area gives a 1900×910
    // window placed 10 right of and 50 below the area's corner.
    const int width = std::max(700, area.width() - 20);
    const int height = std::max(500, area.height() - 130);
    setGeometry(area.left() + 10, area.top() + 50, width, height);
}

void SelectorWindow::setRequest(const Selector::Request &request)
{
    m_request = request;
    // Clearing the shown code forces the preview to be rebuilt for the first selected row, even if
    // its code matches the page left from a previous request.
    m_shownCode.reset();
    m_chosen.reset();
    if (!request.caption.isEmpty())
        setWindowTitle(request.caption);
    // Empty caption, column or sort-item lists keep what the constructor set.
    if (!request.columns.isEmpty()) {
        lvListe->setColumnCount(int(request.columns.size()));
        lvListe->setHeaderLabels(request.columns);
        lvListe->header()->setSectionResizeMode(QHeaderView::Interactive);
        if (lvListe->columnCount() > 1)
            lvListe->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    if (!request.sortItems.isEmpty()) {
        // Signals stay blocked so that clearing and refilling the combo emits nothing while the
        // window is half set up.
        const QSignalBlocker block(cbSiralama);
        cbSiralama->clear();
        cbSiralama->addItems(request.sortItems);
        cbSiralama->setCurrentIndex(cbSiralama->count() - 1);
    }
    // A sort key of zero keeps the window's current key.
    if (request.sortKey != 0)
        m_sortKey = request.sortKey;
    // The column count may have changed, so every header icon is cleared and the old arrow column
    // is forgotten before showArrow places the new arrow.
    m_arrowColumn = -1;
    for (int c = 0; c < lvListe->columnCount(); ++c)
        lvListe->headerItem()->setIcon(c, QIcon());
    showArrow();

    m_order = sortedRows(m_request, m_sortKey);
    // Without a current row the first entry of the list is selected.
    const int current = int(m_order.indexOf(request.currentRow));
    // indexOf turns the request's current row into its display position.
    fillList(current >= 0 ? current : 0);
    for (int c = 0; c < lvListe->columnCount(); ++c)
        if (c != 1)
            lvListe->resizeColumnToContents(c);
}

// Prefers the request's code list; when it has no entry for the row, the row's first cell is used,
// and a row outside rows gives an empty string.
QString SelectorWindow::codeOf(int row) const
{
    if (row >= 0 && row < m_request.codes.size())
        return m_request.codes.at(row);
    return m_request.rows.value(row).value(0);
}

void SelectorWindow::fillList(int selectRow)
{
    // Blocking the tree's signals stops clear() and the refill from firing selection changes
    // part-way; the single lvListeSelectItem call at the end updates the buttons and the preview
    // once.
    const QSignalBlocker block(lvListe);
    lvListe->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_order.size());
    // Items are added in m_order order, so display position i shows request row m_order[i].
    for (int row : std::as_const(m_order)) {
        auto *item = new QTreeWidgetItem(m_request.rows.at(row));
        for (int c = 0; c < lvListe->columnCount(); ++c)
            if (m_request.numericColumns.value(c))
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    lvListe->addTopLevelItems(items);
    // An out-of-range position, such as -1 when no row is kept, leaves nothing selected and both
    // buttons disabled.
    if (selectRow >= 0 && selectRow < items.size()) {
        lvListe->setCurrentItem(items.at(selectRow));
        items.at(selectRow)->setSelected(true);
        lvListe->scrollToItem(items.at(selectRow));
    }
    lvListeSelectItem();
}

// Sort keys are 1-based column numbers whose sign gives the direction: 3 puts the up arrow on
// column 2, -3 the down arrow on it, and 0 shows no arrow.
void SelectorWindow::showArrow()
{
    QTreeWidgetItem *header = lvListe->headerItem();
    if (m_arrowColumn >= 0)
        header->setIcon(m_arrowColumn, QIcon());
    m_arrowColumn = std::abs(m_sortKey) - 1;
    if (m_arrowColumn >= 0 && m_arrowColumn < lvListe->columnCount())
        header->setIcon(m_arrowColumn, m_sortKey > 0 ? m_up : m_down);
}

void SelectorWindow::columnClicked(int column)
{
    if (column < 0 || column >= lvListe->columnCount())
        return;
    // Clicking the sorted column again reverses it, and any other column becomes the key in
    // ascending order: with key 3, a click on column 2 gives -3 and a click on column 0 gives 1.
    if (std::abs(m_sortKey) == column + 1)
        m_sortKey = -m_sortKey;
    else
        m_sortKey = column + 1;
    showArrow();
    {
        // Keeps the combo showing the sorted column; columns beyond its entries leave it
        // unchanged.
        const QSignalBlocker block(cbSiralama);
        if (column < cbSiralama->count())
            cbSiralama->setCurrentIndex(column);
    }
    // The row that was selected stays selected.
    const std::optional<int> keep = selectedRow();
    m_order = sortedRows(m_request, m_sortKey);
    fillList(keep ? int(m_order.indexOf(*keep)) : -1);
}

// Combo entries are taken as column indexes, so picking the current entry again reverses the
// order.
void SelectorWindow::cbSiralamaChange(int index)
{
    columnClicked(index);
}

// Maps the first selected item's display position to its request row; no selection, or a position
// outside m_order, gives nothing.
std::optional<int> SelectorWindow::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = lvListe->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const int index = lvListe->indexOfTopLevelItem(selected.first());
    if (index < 0 || index >= m_order.size())
        return std::nullopt;
    return m_order.at(index);
}

void SelectorWindow::lvListeSelectItem()
{
    const std::optional<int> row = selectedRow();
    btnSec->setEnabled(row.has_value());
    btnGrup->setEnabled(row.has_value());
    // rowShown runs on every selection change, including the loss of the selection, before the
    // unchanged-code check below.
    rowShown(row);
    if (!row)
        return;
    const QString code = codeOf(*row);
    // The page is rebuilt only when the code differs from the one already shown.
    if (m_shownCode == code)
        return;
    m_shownCode = code;
    // An installed page builder replaces the catalogue product page.
    HTMLGoster->setLines(m_pageBuilder ? m_pageBuilder(code) : defaultProductPage(code));
}

void SelectorWindow::btnGrupClick()
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    // A row without a group id passes 0.
    const int groupId = m_request.groupIds.value(*row);
    if (m_groupOpener)
        m_groupOpener(groupId);
    else
        defaultGroupPage(groupId);
}

void SelectorWindow::btnSecClick()
{
    // Without a selected row the dialog stays open and m_chosen stays empty.
    m_chosen = selectedRow();
    if (m_chosen)
        accept();
}

void SelectorWindow::btnVazgecClick()
{
    m_chosen.reset();
    reject();
}

// When no source was set, the first call creates an owned source over catalogueStore(); each call
// tries to open it if it is closed, and callers still check isOpen because opening can fail.
catalogue::CatalogueSource *SelectorWindow::source()
{
    if (!m_source) {
        m_ownSource = std::make_unique<catalogue::CatalogueSource>(catalogueStore());
        m_source = m_ownSource.get();
    }
    if (!m_source->isOpen())
        m_source->open();
    return m_source;
}

QStringList SelectorWindow::defaultProductPage(const QString &code)
{
    catalogue::CatalogueSource *src = source();
    // An unopened source gives an empty page.
    if (!src->isOpen())
        return {};
    const catalogue::PageContext ctx{
        appState().dataFolder, m_request.language, m_request.exportPrices, {}};
    return catalogue::buildProductPage(*src, ctx, code);
}

void SelectorWindow::defaultGroupPage(int groupId)
{
    catalogue::CatalogueSource *src = source();
    if (!src->isOpen())
        return;
    const catalogue::PageContext ctx{
        appState().dataFolder, m_request.language, m_request.exportPrices, {}};
    const QStringList lines = catalogue::buildGroupPage(*src, ctx, groupId);
    // Nothing is shown when the group builds no page.
    if (lines.isEmpty())
        return;
    // The window belongs to this one, so it takes input while the selector is
    // shown modally; a product link on the group page opens that product's
    // page in it.
    auto *form = findChild<HtmlWindow *>(QString(), Qt::FindDirectChildrenOnly);
    // The HtmlWindow is created and connected only once, so later calls reuse it without adding a
    // second link handler.
    if (!form) {
        form = new HtmlWindow(this);
        connect(form, &HtmlWindow::linkClicked, this, [this, form](const QString &href) {
            const catalogue::LinkAction action =
                catalogue::classifyLink(QUrl::fromPercentEncoding(href.toUtf8()));
            catalogue::CatalogueSource *s = source();
            const catalogue::PageContext c{
                appState().dataFolder, m_request.language, m_request.exportPrices, {}};
            if (action.kind == catalogue::LinkAction::Product) {
                const QStringList page = catalogue::buildProductPage(*s, c, action.argument);
                if (!page.isEmpty())
                    form->showHtmlWindow(catalogue::kProductPageCaption, page);
            } else if (action.kind == catalogue::LinkAction::Group) {
                if (const catalogue::Group *g = s->groupByCode(action.argument))
                    form->showHtmlWindow(catalogue::kGroupPageCaption,
                                         catalogue::buildGroupPage(*s, c, g->id));
            } else if (href.startsWith(QLatin1Char('#'))) {
                form->viewer->scrollToAnchor(href.mid(1));
            }
        });
    }
    form->showHtmlWindow(catalogue::kGroupPageCaption, lines);
}

// ---------------------------------------------------------------------------

namespace
{

// These header lists also serve as the sort combo entries, except where a window swaps some
// entries through replaced().
const QStringList kGeneralColumns{QStringLiteral("Kod"), QStringLiteral("Eleman"),
                                  QStringLiteral("Fiyat")};
const QStringList kPumpColumns{QStringLiteral("Kod"),  QStringLiteral("Pompa"),
                               QStringLiteral("mSS"),  QStringLiteral("m³/saat"),
                               QStringLiteral("Adet"), QStringLiteral("Maliyet")};
const QStringList kFilterColumns{QStringLiteral("Kod"),        QStringLiteral("Filtre"),
                                 QStringLiteral("Flt. Alanı"), QStringLiteral("Adet"),
                                 QStringLiteral("Flt. Hızı"),  QStringLiteral("Maliyet")};
const QStringList kHeaterColumns{
    QStringLiteral("Kod"),  QStringLiteral("Isıtıcı"),         QStringLiteral("Kapasite"),
    QStringLiteral("Adet"), QStringLiteral("Toplam Kapasite"), QStringLiteral("Maliyet")};

// Works on a copy, so the shared lists stay unchanged; index must lie inside the list.
QStringList replaced(QStringList list, int index, const QString &text)
{
    list[index] = text;
    return list;
}

} // namespace

// Starts sorted ascending by the third column.
TFGENELSEC::TFGENELSEC(QWidget *parent)
    : SelectorWindow(QStringLiteral("Genel Seçim"), kGeneralColumns, kGeneralColumns, 3, parent)
{
    setObjectName(QStringLiteral("TFGENELSEC"));
}

// Starts sorted ascending by the sixth column.
TFPOMPASEC::TFPOMPASEC(QWidget *parent)
    : SelectorWindow(QStringLiteral("Pompa Seçimi"), kPumpColumns, kPumpColumns, 6, parent),
      m_chart(new PumpCurveChart(this))
{
    setObjectName(QStringLiteral("TFPOMPASEC"));
    // The product page and the chart share the lower pane.
    auto *lower = new QSplitter(Qt::Horizontal, this);
    lower->setChildrenCollapsible(false);
    // The new splitter becomes the outer splitter's second pane, and adding HTMLGoster to it moves
    // the viewer out of the outer splitter.
    splitter()->insertWidget(1, lower);
    lower->addWidget(HTMLGoster);
    lower->addWidget(m_chart);
    // The preview gets three fifths of the lower pane's width and the chart two fifths.
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
}

void TFPOMPASEC::rowShown(std::optional<int> row)
{
    // With no selection the chart is emptied.
    if (!row) {
        m_chart->clear();
        return;
    }
    const QString code = codeOf(*row);
    QString params;
    // An installed curve source takes precedence over the catalogue product's params; with
    // neither, params stays empty and the parsed curve has no points to draw.
    if (m_curveSource) {
        params = m_curveSource(code);
    } else if (const std::optional<pool::CatalogueProduct> product = pool::findProduct(code)) {
        params = product->params;
    }
    // The head column holds the head of the duty point on the pump's curve.
    const QVariantList sortValues = request().sortValues.value(*row);
    // A missing sort value reads as 0.
    const double head = sortValues.value(2).toDouble();
    const QList<pool::CurvePoint> curve = pool::parsePumpCurve(params);
    // The chart title joins the code and the row's second cell.
    m_chart->setPump(code + u" "_s + request().rows.value(*row).value(1), curve,
                     pool::dutyPoint(curve, head));
}

// The sort combo uses longer names for columns 2 and 4 than the headers do; the list starts sorted
// ascending by the sixth column.
TFFILTRESEC::TFFILTRESEC(QWidget *parent)
    : SelectorWindow(QStringLiteral("Filtre Seçimi"), kFilterColumns,
                     replaced(replaced(kFilterColumns, 2, QStringLiteral("Filtrasyon Alanı")), 4,
                              QStringLiteral("Filtrasyon Hzıı")),
                     6, parent)
{
    setObjectName(QStringLiteral("TFFILTRESEC"));
}

// Starts sorted ascending by the fifth column; the combo's entry 4 differs from its header.
TFISITICISEC::TFISITICISEC(QWidget *parent)
    : SelectorWindow(QStringLiteral("Isıtıcı Seçimi"), kHeaterColumns,
                     replaced(kHeaterColumns, 4, QStringLiteral("Topam Kapasite")), 5, parent)
{
    setObjectName(QStringLiteral("TFISITICISEC"));
}

} // namespace pool

// ---------------------------------------------------------------------------

std::unique_ptr<pool::SelectorWindow> QtSelector::createWindow(const Request &request,
                                                               QWidget *parent)
{
    // setRequest fills, sorts and selects before the window is returned; the window is not shown
    // yet.
    std::unique_ptr<pool::SelectorWindow> window;
    switch (request.kind) {
    case Selector::Kind::Pump:
        window = std::make_unique<pool::TFPOMPASEC>(parent);
        break;
    case Selector::Kind::Filter:
        window = std::make_unique<pool::TFFILTRESEC>(parent);
        break;
    case Selector::Kind::Heater:
        window = std::make_unique<pool::TFISITICISEC>(parent);
        break;
    case Selector::Kind::General:
        window = std::make_unique<pool::TFGENELSEC>(parent);
        break;
    }
    window->setRequest(request);
    return window;
}

std::optional<int> QtSelector::choose(const Request &request)
{
    // An empty request returns nothing without showing a window.
    if (request.rows.isEmpty())
        return std::nullopt;
    // The parent is the active modal widget, else the active window, else the stored parent, so
    // the dialog stacks over whatever currently takes input.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = m_parent;
    std::unique_ptr<pool::SelectorWindow> window = createWindow(request, parent);
    // exec blocks until the dialog closes, and the window is destroyed when the unique_ptr leaves
    // scope. chosenRow is a request row index.
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    return window->chosenRow();
}
