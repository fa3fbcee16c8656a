/*
 * Base dialog for the product selectors: a single-selection list of a request's rows over an HTML
 * pane, with sort controls and three buttons. setRequest stores the request, orders its rows with
 * sortedRows and fills the list; header clicks and the "Sıralama" list re-sort through
 * columnClicked, keeping the selected row. m_order maps list positions to request rows, and every
 * row number handed out is a request row. Each selection change goes through rowSelected, which
 * enables the buttons, calls the virtual rowShown for subclasses and rebuilds the product page
 * when the code changes. The catalogue source is opened on first use and owned here unless one is
 * set from outside.
 */
#include "poolcalc/ui/selectorwindow.h"

#include "catalogue/cataloguesource.h"
#include "catalogue/navigation.h"
#include "catalogue/pages.h"
#include "widgets/htmlwindow.h"
#include "widgets/htmlviewer.h"
#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "poolcalc/selection.h"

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
    // A 12 × 12 transparent pixmap with a dark grey triangle pointing up or down.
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
    // The initializer has already stored the caller's signed sort key and built both arrow icons
    // once.
    setWindowTitle(caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    list = new QTreeWidget(this);
    list->setObjectName(u"lvListe"_s);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setAlternatingRowColors(true);
    QHeaderView *header = list->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Column 1 takes the spare width; the other columns keep widths the user can drag.
    header->setSectionResizeMode(1, QHeaderView::Stretch);

    pagePane = new HtmlViewer(this);
    pagePane->setObjectName(u"HTMLGoster"_s);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(list);
    m_splitter->addWidget(pagePane);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);

    sortLabel = new QLabel(u"Sıralama "_s, this);
    sortList = new QComboBox(this);
    sortList->setObjectName(u"cbSiralama"_s);
    sortList->addItems(sortItems);
    // The signed key gives its column as the list entry: a key of -3 selects entry 2, and a key of
    // 0 is clamped to entry 0.
    sortList->setCurrentIndex(std::clamp(std::abs(initialSortKey) - 1, 0,
                                         int(sortItems.size()) - 1));
    sortList->setMinimumContentsLength(16);
    sortLabel->setBuddy(sortList);

    groupButton = new QPushButton(u"Seçili Ürünün &Grubu"_s, this);
    groupButton->setObjectName(u"btnGrup"_s);
    chooseButton = new QPushButton(u"&SEÇ"_s, this);
    chooseButton->setObjectName(u"btnSec"_s);
    // Enter presses "&SEÇ".
    chooseButton->setDefault(true);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    for (QPushButton *b : {groupButton, chooseButton, cancelButton})
        b->setMinimumWidth(110);
    // Both stay disabled until rowSelected finds a selected row.
    groupButton->setEnabled(false);
    chooseButton->setEnabled(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(sortLabel);
    bottom->addWidget(sortList);
    bottom->addStretch(1);
    bottom->addWidget(groupButton);
    bottom->addSpacing(16);
    bottom->addWidget(chooseButton);
    bottom->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);

    connect(list, &QTreeWidget::itemSelectionChanged, this, &SelectorWindow::rowSelected);
    // A double click does what "&SEÇ" does.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { chooseClicked(); });
    connect(header, &QHeaderView::sectionClicked, this, &SelectorWindow::headerClicked);
    connect(sortList, &QComboBox::activated, this, &SelectorWindow::sortChosen);
    connect(groupButton, &QPushButton::clicked, this, &SelectorWindow::groupClicked);
    connect(chooseButton, &QPushButton::clicked, this, &SelectorWindow::chooseClicked);
    connect(cancelButton, &QPushButton::clicked, this, &SelectorWindow::cancelClicked);

    // The header arrow shows the initial key before any request arrives.
    showArrow();
    placeOnScreen();
}

SelectorWindow::~SelectorWindow() = default;

void SelectorWindow::placeOnScreen()
{
    // 800 × 600 is used when there is no primary screen.
    QRect area(0, 0, 800, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // For example a 1920 × 1040 working area gives a 1900 × 910 window at (10, 50).
    const int width = std::max(700, area.width() - 20);
    const int height = std::max(500, area.height() - 130);
    setGeometry(area.left() + 10, area.top() + 50, width, height);
}

void SelectorWindow::setRequest(const Selector::Request &request)
{
    m_request = request;
    // Forgetting the shown code makes the page rebuild even when the new request's first row has
    // the same code; no row stays chosen.
    m_shownCode.reset();
    m_chosen.reset();
    if (!request.caption.isEmpty())
        setWindowTitle(request.caption);
    if (!request.columns.isEmpty()) {
        list->setColumnCount(int(request.columns.size()));
        list->setHeaderLabels(request.columns);
        // Resize modes are set again because the header's sections were replaced.
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
        if (list->columnCount() > 1)
            list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    if (!request.sortItems.isEmpty()) {
        const QSignalBlocker block(sortList);
        sortList->clear();
        sortList->addItems(request.sortItems);
    }
    // A key of 0 keeps the window's current key.
    if (request.sortKey != 0)
        m_sortKey = request.sortKey;
    // "Sıralama" names the column the list is sorted by.
    if (const int column = std::abs(m_sortKey) - 1; column >= 0 && column < sortList->count()) {
        const QSignalBlocker block(sortList);
        sortList->setCurrentIndex(column);
    }
    // All header icons are cleared and the remembered column reset, since the columns may have
    // changed.
    m_arrowColumn = -1;
    for (int c = 0; c < list->columnCount(); ++c)
        list->headerItem()->setIcon(c, QIcon());
    showArrow();

    m_order = sortedRows(m_request, m_sortKey);
    // Without a current row the first entry of the list is selected.
    const int current = int(m_order.indexOf(request.currentRow));
    fillList(current >= 0 ? current : 0);
    // Widths are fitted after filling; column 1 stretches instead.
    for (int c = 0; c < list->columnCount(); ++c)
        if (c != 1)
            list->resizeColumnToContents(c);
}

QString SelectorWindow::codeOf(int row) const
{
    // The codes list is used when it covers the row; otherwise column 0 of the row's texts, and an
    // unknown row gives an empty string.
    if (row >= 0 && row < m_request.codes.size())
        return m_request.codes.at(row);
    return m_request.rows.value(row).value(0);
}

void SelectorWindow::fillList(int selectRow)
{
    // List signals are blocked while it is rebuilt; rowSelected is called once at the end instead.
    const QSignalBlocker block(list);
    list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_order.size());
    for (int row : std::as_const(m_order)) {
        // Every entry of m_order must be a valid index into the request's rows.
        auto *item = new QTreeWidgetItem(m_request.rows.at(row));
        for (int c = 0; c < list->columnCount(); ++c)
            if (m_request.numericColumns.value(c))
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    list->addTopLevelItems(items);
    // A position of -1 or past the end leaves nothing selected, so rowSelected then disables the
    // buttons and passes none to rowShown.
    if (selectRow >= 0 && selectRow < items.size()) {
        list->setCurrentItem(items.at(selectRow));
        items.at(selectRow)->setSelected(true);
        list->scrollToItem(items.at(selectRow));
    }
    rowSelected();
}

void SelectorWindow::showArrow()
{
    QTreeWidgetItem *header = list->headerItem();
    if (m_arrowColumn >= 0)
        header->setIcon(m_arrowColumn, QIcon());
    // |key| - 1 gives the column; a key of 0 gives -1 and no arrow, positive keys the up arrow.
    m_arrowColumn = std::abs(m_sortKey) - 1;
    if (m_arrowColumn >= 0 && m_arrowColumn < list->columnCount())
        header->setIcon(m_arrowColumn, m_sortKey > 0 ? m_up : m_down);
}

void SelectorWindow::columnClicked(int column)
{
    if (column < 0 || column >= list->columnCount())
        return;
    // With key 3, clicking column 2 gives -3, while clicking column 0 gives 1.
    if (std::abs(m_sortKey) == column + 1)
        m_sortKey = -m_sortKey;
    else
        m_sortKey = column + 1;
    showArrow();
    {
        const QSignalBlocker block(sortList);
        if (column < sortList->count())
            sortList->setCurrentIndex(column);
    }
    // The row that was selected stays selected.
    const std::optional<int> keep = selectedRow();
    m_order = sortedRows(m_request, m_sortKey);
    // The kept row is looked up in the new order; with no selection the list ends up unselected.
    fillList(keep ? int(m_order.indexOf(*keep)) : -1);
}

void SelectorWindow::sortChosen(int index)
{
    // Entry i of the list is taken to be column i.
    columnClicked(index);
}

std::optional<int> SelectorWindow::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // The list position is turned into a request row through m_order.
    const int index = list->indexOfTopLevelItem(selected.first());
    if (index < 0 || index >= m_order.size())
        return std::nullopt;
    return m_order.at(index);
}

void SelectorWindow::rowSelected()
{
    const std::optional<int> row = selectedRow();
    chooseButton->setEnabled(row.has_value());
    groupButton->setEnabled(row.has_value());
    // rowShown runs on every change, including an unchanged code or no selection.
    rowShown(row);
    if (!row)
        return;
    const QString code = codeOf(*row);
    // The page is rebuilt only when the code differs from the one shown.
    if (m_shownCode == code)
        return;
    m_shownCode = code;
    pagePane->setLines(m_pageBuilder ? m_pageBuilder(code) : defaultProductPage(code));
}

void SelectorWindow::groupClicked()
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    // A row with no group id gives 0.
    const int groupId = m_request.groupIds.value(*row);
    if (m_groupOpener)
        m_groupOpener(groupId);
    else
        defaultGroupPage(groupId);
}

void SelectorWindow::chooseClicked()
{
    m_chosen = selectedRow();
    // Without a selected row the dialog stays open.
    if (m_chosen)
        accept();
}

void SelectorWindow::cancelClicked()
{
    // Clearing first makes chosenRow none after "&Vazgeç".
    m_chosen.reset();
    reject();
}

catalogue::CatalogueSource *SelectorWindow::source()
{
    // When no source was set, one over the catalogue store is created and owned here; a source set
    // from outside is not owned.
    if (!m_source) {
        m_ownSource = std::make_unique<catalogue::CatalogueSource>(catalogueStore());
        m_source = m_ownSource.get();
    }
    // Opening is tried on every call while closed; callers still check isOpen afterwards.
    if (!m_source->isOpen())
        m_source->open();
    return m_source;
}

QStringList SelectorWindow::defaultProductPage(const QString &code)
{
    catalogue::CatalogueSource *src = source();
    // An unopened catalogue gives an empty page.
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
    if (lines.isEmpty())
        return;
    // The window belongs to this one, so it takes input while the selector is
    // shown modally; a product link on the group page opens that product's
    // page in it.
    auto *form = findChild<HtmlWindow *>(QString(), Qt::FindDirectChildrenOnly);
    // One HtmlWindow child is reused for later group clicks, and its link handler is connected
    // only once, when it is created.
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

QStringList SelectorWindow::withEntry(QStringList list, int index, const QString &text)
{
    // index must lie within the list; the caller's list is left unchanged since it was taken by
    // value.
    list[index] = text;
    return list;
}

} // namespace pool
