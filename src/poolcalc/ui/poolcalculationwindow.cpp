/*
 * Builds and runs a wizard dialog for a pool calculation: a step list with Back and Next on the
 * left, section panels spread over tabbed scroll pages in the middle, and the priced report with
 * its price settings on the right. Every input widget is created once and filed under a state name
 * in maps (boxes, lists, checks, texts, slot rows, visibility and caption bindings). Each user
 * change goes to a handler that changes m_state and then calls refresh(), which pushes the whole
 * state back into all widgets while m_refreshing is set, so that signals raised by that push are
 * ignored. The constructor installs hooks in the state before building, so the state can save, ask
 * for the overflow system, move focus and rebuild the report. The "Diğerleri" steps add a lazily
 * read product list, a catalogue group tree, user-defined items and two work-line grids that
 * mirror their memory tables.
 */
#include "poolcalc/ui/poolcalculationwindow.h"
#include "foundation/text.h"

#include "catalogue/cataloguesource.h"
#include "widgets/htmlviewer.h"
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/lineitems.h"
#include "offers/offerfile.h"
#include "offers/ui/numberfield.h"
#include "offers/ui/worklinedialog.h"
#include "poolcalc/prices.h"
#include "poolcalc/ui/groupchooserdialog.h"
#include "poolcalc/ui/headlossdialog.h"
#include "poolcalc/headloss.h"
#include "offers/report.h"
#include "offers/reportclick.h"
#include "offers/ui/lineeditdialog.h"
#include "offers/ui/offertexts.h"
#include "offers/ui/reporttoolbar.h"
#include "poolcalc/filters.h"
#include "poolcalc/layoutchange.h"
#include "poolcalc/pumps.h"
#include "poolcalc/selection.h"
#include "poolcalc/slotselection.h"
#include "poolcalc/ui/calcbox.h"
#include "poolcalc/ui/captionlabel.h"
#include "poolcalc/ui/steplistdelegate.h"
#include "poolcalc/ui/overflowchangedialog.h"
#include "poolcalc/wizardbuttons.h"
#include "widgets/picturewindow.h"
#include "units/ui/unitconversionwindow.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// Display format of a box; the state's caption of the box wins when it has one.
QString boxFormat(const CalculationState &s, const QString &name)
{
    // Lookup order: a non-empty caption from the state, then the rate and discount boxes, the
    // currency box, the fixed table built once, the quantity boxes of the fixed slots, and finally
    // the general ",0.##" format.
    const QString own = s.captions().value(name);
    if (!own.isEmpty())
        return own;
    if (name == BoxName::ceUDoran || name == BoxName::ceind)
        return u",0.00"_s;
    // The currency code is read on every call instead of being cached in the static table, because
    // it belongs to the current selection and can change while the window is open.
    if (name == BoxName::ceTLKUR)
        return u",0.## "_s + s.selection().currencyCode();
    // Built on the first call by an immediately invoked lambda and then shared by all later calls,
    // so it may only hold formats that never depend on the state; QHash::insert replaces an
    // earlier entry with the same key.
    static const QHash<QString, QString> fixed = [] {
        QHash<QString, QString> f;
        for (const QString &b : {BoxName::cessnew, BoxName::cessnewc, BoxName::cessnewm})
            f.insert(b, u"0.##"_s);
        f.insert(BoxName::cefhnew, u"#.##"_s);
        f.insert(BoxName::ceSicaklikFarki, u"0.0"_s);
        f.insert(BoxName::ceRejimeGirmeSuresi, u"0.00"_s);
        f.insert(BoxName::ceIsiticiSure, u"0.0"_s);
        f.insert(BoxName::ceIsiticiKapasite, u",0.#"_s);
        f.insert(BoxName::ceYedekPompa, u"0 adet"_s);
        f.insert(BoxName::ceTAMiktar, u"0 adet"_s);
        f.insert(BoxName::ceHortum1, u"0 m"_s);
        f.insert(BoxName::ceprofil, u"0 m"_s);
        // Here s is the int slot index, not the state parameter: the lambda captures nothing.
        // Every slot index from Quartz1 through Zeolite gets a kilogram quantity format.
        for (int s = role::Quartz1; s <= role::Zeolite; ++s)
            f.insert(quantityBoxOfSlot(s), u"0 kg"_s);
        // kGroupSize disinfection slots starting at Disinfection1 use the capitalised "Adet" unit.
        for (int k = 0; k < role::kGroupSize; ++k)
            f.insert(quantityBoxOfSlot(role::Disinfection1 + k), u"0 Adet"_s);
        // Only three columns of each pipe row get a fixed format; share, flow, velocity, length
        // and price fall through to the general format at the end.
        for (const PipeRowBoxes &r : pipeRows()) {
            f.insert(r.diameter, u"Ø ##0"_s);
            f.insert(r.lines, u"0"_s);
            f.insert(r.minLines, u"0"_s);
        }
        return f;
    }();
    // QHash::value returns an empty string for a name that is not in the table, which is what
    // sends the lookup on to the slot scan.
    const QString f = fixed.value(name);
    if (!f.isEmpty())
        return f;
    // Linear scan over every fixed slot, for the quantity boxes the table does not already cover:
    // valves and the slots from Disinfection1 up to but not including Lamp1 use "0 Adet", all
    // other slots "0 adet".
    for (int slot = 0; slot < EquipmentSlot::kFixedSlotCount; ++slot) {
        if (quantityBoxOfSlot(slot) == name)
            return role::isValve(slot) || (slot >= role::Disinfection1 && slot < role::Lamp1)
                       ? u"0 Adet"_s
                       : u"0 adet"_s;
    }
    // The fallback for every remaining box: thousands separators and up to two decimals.
    return u",0.##"_s;
}

// refresh() finds this label through the object name "sectionHeading" to set the section's heading
// text, so that name must stay as it is.
QLabel *sectionHeadingLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(u"sectionHeading"_s);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setContentsMargins(6, 3, 6, 3);
    return l;
}

// The product list of "Diğerleri": code, price (the export price while
// export prices are used) and name of every catalogue product.
class ProductListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model keeps only a pointer to the list, not a copy; the list (the window's m_products)
    // must stay alive and be passed in again here whenever it is replaced. The reset makes
    // attached views query the row count afresh.
    void setProducts(const QList<catalogue::CatalogueLine> *products, bool exportPrices)
    {
        beginResetModel();
        m_products = products;
        m_exportPrices = exportPrices;
        endResetModel();
    }
    // Switching the price basis only changes column 1, so only that column is announced; the early
    // return keeps the repeated calls from refreshOtherItems from repainting the grid each time.
    void setExportPrices(bool exportPrices)
    {
        if (exportPrices == m_exportPrices)
            return;
        m_exportPrices = exportPrices;
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 1), index(rowCount() - 1, 1));
    }
    // A flat table: any valid parent has no rows, and with no list set (before the products are
    // read) there are none at all.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_products ? 0 : int(m_products->size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Returns nothing for rows past the end of the list, in case a view asks before the model
        // has been reset.
        if (!index.isValid() || !m_products || index.row() >= m_products->size())
            return {};
        const catalogue::CatalogueLine &l = m_products->at(index.row());
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return l.code;
        case 1:
            // The price column shows the export or the normal price of the line, depending on the
            // flag last set, in the two-decimal thousands format.
            return num::formatFloat(u"#,##0.00"_s, l.priceFor(m_exportPrices));
        default:
            // The name goes through normaliseUnits before it is shown; the code column is shown
            // unchanged.
            return normaliseUnits(l.name);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Only the three horizontal captions exist; any section outside 0 to 2 gets an empty
        // variant.
        static const char *const captions[] = {"Kod", "Fiyat", "Tanımı"};
        return section >= 0 && section < 3 ? u(captions[section]) : QVariant();
    }

private:
    // Not owned; null until setProducts is first called.
    const QList<catalogue::CatalogueLine> *m_products = nullptr;
    // Chooses which price of each catalogue line column 1 shows.
    bool m_exportPrices = false;
};

// A number field of "Diğerleri".
QDoubleSpinBox *otherNumber(QWidget *parent, const QString &name, int decimals)
{
    // NumberField is given the control name and the number of decimals; the minimum of zero keeps
    // negative quantities, prices and rates out of these fields.
    auto *box = new offers::NumberField(parent, name, decimals);
    box->setMinimum(0);
    box->setFixedWidth(110);
    return box;
}

} // namespace

// --------------------------------------------------------------------------
// Creation

PoolCalculationWindow::PoolCalculationWindow(const QString &dataFolder, QWidget *parent)
    : PoolCalculationWindow(dataFolder, CalculationWindowServices{}, parent)
{
}

// The order below matters: the state is created first, the hooks that capture this are set before
// any widget exists, then the window and its sections are built, the event filter is installed,
// and only then does the first refresh run.
PoolCalculationWindow::PoolCalculationWindow(const QString &dataFolder,
                                             CalculationWindowServices services, QWidget *parent)
    : QDialog(parent), m_dataFolder(dataFolder), m_services(std::move(services))
{
    // TFHAVUZ is the window's form name.
    setObjectName(u"TFHAVUZ"_s);
    // The explicit flags give this dialog minimise and maximise buttons alongside the title,
    // system menu and close button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The catalogue source is only opened with a data folder and a connected store; a failed open
    // drops it, so later code sees a null m_catalogue.
    m_state.create(dataFolder);
    if (!dataFolder.isEmpty() && catalogueStore().isConnected()) {
        m_catalogue = std::make_unique<catalogue::CatalogueSource>(catalogueStore());
        if (!m_catalogue->open())
            m_catalogue.reset();
    }
    // The hooks are taken from the state, filled in here, and handed back by setHooks below;
    // changing this local object after that call would have no effect.
    pool::CalculationHooks hooks = m_state.hooks();
    // The row counts are read from the memory tables each time the hook is called, so they follow
    // later posts and deletes.
    hooks.mechanicalRowCount = [] { return memoryTables().TBMEKANIK.recordCount(); };
    hooks.electricalRowCount = [] { return memoryTables().TBELK.recordCount(); };
    // The save hook is only installed with a data folder; the "Kaydet" button's enabled state
    // follows whether the state's save hook is set.
    if (!dataFolder.isEmpty()) {
        hooks.save = [this] {
            offers::OfferSaveContext context;
            context.hesap = catalogueStore().TBHESAP;
            // The folder is made absolute and given a trailing slash before the offer file is
            // saved through it.
            context.dataFolder = QDir(m_dataFolder).absolutePath() + QLatin1Char('/');
            return offers::saveOfferFile(m_state, context);
        };
    }
    // The state asks through this hook and receives the dialog's optional result: an index from
    // the three arrangements, or none when the dialog was cancelled.
    hooks.chooseOverflowSystem = [this](int current) {
        return OverflowChangeDialog::choose(current, this);
    };
    // Boxes are searched before lists; nothing happens while the window is hidden.
    hooks.focusControl = [this](const QString &name) {
        QWidget *w = m_boxes.value(name);
        if (!w)
            w = m_lists.value(name);
        if (w && isVisible()) {
            // The price settings lie outside the wizard's sections.
            if (const int section = sectionOf(w); section > 0) {
                m_state.goToSection(section - 1, true);
                refreshStepList();
                showCurrentSection(true, false);
            }
            w->setFocus(Qt::OtherFocusReason);
        }
    };
    // A buildReport service takes precedence; otherwise the program's own report is built, and
    // only when there is a data folder. The last argument is true when the Resim list stands at 1.
    hooks.rebuildReport = [this] {
        if (m_services.buildReport) {
            showReport(m_services.buildReport(m_state));
        } else if (!m_dataFolder.isEmpty()) {
            const offers::ReportDocuments docs =
                offers::buildReport(m_state, offers::programReportEnvironment(m_catalogue.get()),
                                    false, m_state.list(ListName::Resim) == 1);
            // The five documents go to the viewers in tab order: summary, detail, texts, card,
            // pipes.
            showReport({docs.summary, docs.detail, docs.texts, docs.card, docs.pipes});
        }
    };
    m_state.setHooks(hooks);
    // buildWindow must come first: addPanel in buildSections reads the page scroll areas it
    // creates.
    buildWindow();
    buildSections();
    // A post or a delete in the work-line tables marks the calculation changed
    // and rebuilds its report; the grids follow.
    offers::followLineTables(m_state, this);
    // Each change of a work-line table refills that table's grid.
    for (const offers::WorkLines lines : {offers::WorkLines::Mechanical, offers::WorkLines::Electrical})
        connect(&offers::workLineTable(lines), &MemoryTable::changed, this,
                [this, lines] { refreshWorkLines(lines); });
    // The group tree has the same preconditions as the catalogue source above.
    if (!dataFolder.isEmpty() && catalogueStore().isConnected())
        loadGroupTree();
    // The filter is installed only on children that exist now, so widgets created later are not
    // filtered; it handles key navigation, section selection on focus and clicks, address commits
    // and double clicks.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The first refresh fills every widget from the state built above.
    refresh();
    // Most of the screen: the wizard and the priced offer side by side.
    QSize size(1100, 720);
    // The window grows to 92% of the available area and is then capped by it, but never goes below
    // 1100x720 unless the area is smaller. For an area of 1920x1040: 1766x956. For 1024x768:
    // 942x706 is below the base, so 1100x720, capped to 1024x720.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        size = size.expandedTo(QSize(area.width() * 92 / 100, area.height() * 92 / 100))
                   .boundedTo(area.size());
    }
    resize(size);
    // The minimum stays smaller than the starting size so the window can still be shrunk on small
    // screens.
    setMinimumSize(780, 560);
}

// showConversion reparents the conversion window to this dialog; as a child it would be deleted
// together with the dialog, so it is handed back to the parent's top-level window first.
PoolCalculationWindow::~PoolCalculationWindow()
{
    // The conversion window goes back to the main window it belongs to.
    for (QObject *child : children()) {
        if (auto *w = qobject_cast<UnitConversionWindow *>(child)) {
            w->hide();
            // Passing the current window flags keeps it a separate top-level window after the
            // reparent; with no parent widget it becomes parentless.
            w->setParent(parentWidget() ? parentWidget()->window() : nullptr, w->windowFlags());
        }
    }
}

void PoolCalculationWindow::buildWindow()
{
    // Step list with Back and Next.
    auto *stepPanel = new QWidget(this);
    stepPanel->setObjectName(u"pnlAdimlar"_s);
    auto *stepCol = new QVBoxLayout(stepPanel);
    stepCol->setContentsMargins(0, 0, 0, 0);
    stepCol->setSpacing(4);
    // cbISLEM shows one row per wizard section; row index = section number - 1.
    stepList = new QListWidget(stepPanel);
    stepList->setObjectName(u"cbISLEM"_s);
    stepList->setItemDelegate(new StepListDelegate(stepList));
    stepList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stepList->setSelectionMode(QAbstractItemView::SingleSelection);
    stepList->setMinimumWidth(215);
    QPalette lp = stepList->palette();
    lp.setColor(QPalette::Base, QColor(0, 0, 128));
    stepList->setPalette(lp);
    // The items start empty: refreshStepList writes their texts and the visible and done flags on
    // each refresh.
    for (int n = 1; n <= kSectionCount; ++n)
        new QListWidgetItem(stepList);
    // currentRowChanged also fires when refreshStepList sets the row; the m_refreshing test stops
    // that from counting as a user's click.
    connect(stepList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing)
            stepClicked(row);
    });
    stepCol->addWidget(stepList, 1);
    auto *nav = new QHBoxLayout;
    backButton = new QPushButton(u"< Geri"_s, stepPanel);
    backButton->setObjectName(u"btnGeri"_s);
    backButton->setToolTip(u"Önceki adım (Page Up)"_s);
    nextButton = new QPushButton(u"İleri >"_s, stepPanel);
    nextButton->setObjectName(u"btnIleri"_s);
    nextButton->setToolTip(u"Sonraki adım (Page Down)"_s);
    unitsButton = new QToolButton(stepPanel);
    unitsButton->setObjectName(u"btnBirim"_s);
    unitsButton->setToolTip(u"Birim Dönüşüm tablosunu göster"_s);
    unitsButton->setText(u"F8"_s);
    {
        QPixmap pm(20, 20);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 128), 1.5));
        p.setBrush(QColor(255, 255, 220));
        p.drawRect(QRectF(2.5, 5.5, 15, 9));
        // Six ticks at x = 5, 7, 9, 11, 13, 15; those with x % 4 == 1 (5, 9, 13) reach y = 10, the
        // others only 8.5, so the icon looks like a ruler.
        for (int x = 5; x <= 15; x += 2)
            p.drawLine(QPointF(x, 5.5), QPointF(x, x % 4 == 1 ? 10 : 8.5));
        unitsButton->setIcon(QIcon(pm));
    }
    // Without auto-default, Enter in a field does not press these buttons; Enter is handled in
    // eventFilter instead.
    for (QPushButton *b : {backButton, nextButton})
        b->setAutoDefault(false);
    connect(backButton, &QPushButton::clicked, this, &PoolCalculationWindow::backClicked);
    connect(nextButton, &QPushButton::clicked, this, &PoolCalculationWindow::nextClicked);
    // The conversion window is looked up under the parent's top-level window, or this dialog when
    // there is none, and is made this dialog's child while it is open.
    const auto showConversion = [this] {
        UnitConversionWindow *w = unitConversionWindow(parentWidget() ? parentWidget()->window() : this);
        // While this modal window is open the conversion window belongs to it.
        if (w->parentWidget() != this)
            w->setParent(this, w->windowFlags());
        showUnitConversion(this);
    };
    connect(unitsButton, &QToolButton::clicked, this, showConversion);
    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    // WindowShortcut makes F8 work from any widget of this window; the button and the key run the
    // same lambda.
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, this, showConversion);
    nav->addWidget(backButton);
    nav->addWidget(nextButton);
    nav->addWidget(unitsButton);
    stepCol->addLayout(nav);

    // The six pages.
    pages = new QTabWidget(this);
    pages->setObjectName(u"pcSayfalar"_s);
    // Each wizard page is a scroll area whose body column ends in a stretch; addPanel inserts
    // panels before that stretch, so they stay packed at the top.
    for (int page = 0; page < kWizardPageCount; ++page) {
        auto *scroll = new QScrollArea(pages);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *body = new QWidget(scroll);
        auto *col = new QVBoxLayout(body);
        col->setContentsMargins(6, 6, 6, 6);
        col->setSpacing(8);
        col->addStretch(1);
        scroll->setWidget(body);
        pages->addTab(scroll, wizardPageCaption(WizardPage(page)));
        m_pageScrolls.append(scroll);
    }

    // The report pane.
    reportTabs = new QTabWidget(this);
    reportTabs->setObjectName(u"pcRapor"_s);
    // The five viewers are kept in reportViewers in tab order; showReport fills them by index and
    // tab 4 (the pipe diameters) is shown or hidden by the state.
    for (const char *tab :
         {"Teklif İcmali", "Teklif Detay", "Diğer", "Havuz Kartı", "Boru Çapları"}) {
        // Each viewer passes itself along with the clicked link, so reportLinkClicked can scroll
        // that viewer to the returned anchor.
        auto *viewer = new HtmlViewer(reportTabs);
        connect(viewer, &HtmlViewer::linkClicked, this,
                [this, viewer](const QString &href) { reportLinkClicked(viewer, href); });
        reportViewers.append(viewer);
        reportTabs->addTab(viewer, u(tab));
    }
    // The report's toolbar above the tabs and the link hint under them.
    auto *reportPane = new QWidget(this);
    auto *reportCol = new QVBoxLayout(reportPane);
    reportCol->setContentsMargins(0, 0, 0, 0);
    reportCol->setSpacing(2);
    // The printer receives a function rather than an environment value, so it reads m_catalogue at
    // the time it prints.
    auto *reportPrinter = new offers::ReportPrinter(
        m_state, reportTabs, reportViewers,
        [this] { return offers::programReportEnvironment(m_catalogue.get()); },
        this);
    reportBar = new offers::ReportToolbar(reportPrinter, m_state, reportPane);
    // Only the detail viewer's links are watched by the toolbar.
    reportBar->watchLinks(reportViewers.at(offers::Detail));
    reportCol->addWidget(reportBar);
    // The price settings sit in the report pane, outside every section panel, so selecting or
    // focusing them never changes the current step.
    priceSettings = buildPriceSettings(reportPane);
    reportCol->addWidget(priceSettings);
    reportCol->addWidget(reportTabs, 1);
    reportCol->addWidget(reportBar->hintLabel);

    // Step list, pages and report side by side; the list keeps its width when the window grows
    // while the other two share in 3:2, and none of them can be collapsed.
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(stepPanel);
    split->addWidget(pages);
    split->addWidget(reportPane);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    split->setSizes({215, 560, 560});

    // Bottom bar.
    changedLabel = new QLabel(this);
    changedLabel->setObjectName(ControlName::lblDegisti);
    QPalette dp = changedLabel->palette();
    dp.setColor(QPalette::WindowText, Qt::red);
    changedLabel->setPalette(dp);
    QFont df = changedLabel->font();
    df.setBold(true);
    changedLabel->setFont(df);
    saveButton = new QPushButton(u"Kaydet"_s, this);
    saveButton->setObjectName(u"btnKaydet"_s);
    loadButton = new QPushButton(u"Yükle"_s, this);
    loadButton->setObjectName(u"btnYukle"_s);
    proformaButton = new QPushButton(u"Proforma"_s, this);
    proformaButton->setObjectName(ControlName::btnProforma);
    closeButton = new QPushButton(u"Kapat"_s, this);
    closeButton->setObjectName(u"btnKapat"_s);
    for (QPushButton *b : {saveButton, loadButton, proformaButton, closeButton})
        b->setAutoDefault(false);
    // "Yükle": after the closing question the window closes with the
    // load-another result; whoever opened it lets the user choose the file.
    connect(loadButton, &QPushButton::clicked, this, &PoolCalculationWindow::loadAnother);
    // Only with a makeProforma service; the refresh afterwards shows whatever the service changed.
    connect(proformaButton, &QPushButton::clicked, this, [this] {
        if (m_services.makeProforma) {
            m_services.makeProforma(this, m_state);
            refresh();
        }
    });
    // The window refreshes only when the save hook reports success.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (m_state.hooks().save && m_state.hooks().save())
            refresh();
    });
    // "Kapat" goes through close(), so closeEvent asks the state before the window goes.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(changedLabel);
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(loadButton);
    bottom->addWidget(proformaButton);
    bottom->addWidget(closeButton);

    // The splitter takes all spare height, the bottom bar sits underneath it.
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addWidget(split, 1);
    col->addLayout(bottom);
}

// Only valid for widgets whose layout is a QVBoxLayout: the section panels, the tab pages from
// tabStrip and the inner blocks built in this file all have one.
QVBoxLayout *PoolCalculationWindow::panelLayout(QWidget *panel) const
{
    return static_cast<QVBoxLayout *>(panel->layout());
}

// Creates the panel of one wizard section on the page the section belongs to, with a heading label
// and an empty column for the rows the builders add.
QWidget *PoolCalculationWindow::addPanel(int section)
{
    const int page = int(wizardSection(section).page);
    QWidget *body = m_pageScrolls.at(page)->widget();
    auto *panel = new QFrame(body);
    panel->setObjectName(u"pnlSection"_s + QString::number(section));
    // The "section" property is what sectionOf searches for when walking up from a widget.
    panel->setProperty("section", section);
    panel->setFrameShape(QFrame::StyledPanel);
    // Click focus lets a click on the panel's background give it focus, which triggers the FocusIn
    // selection in eventFilter.
    panel->setFocusPolicy(Qt::ClickFocus);
    panel->setAutoFillBackground(true);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 6);
    col->setSpacing(3);
    QLabel *head = sectionHeadingLabel(panel);
    head->setProperty("sectionHeading", section);
    col->addWidget(head);
    auto *bodyCol = static_cast<QVBoxLayout *>(body->layout());
    // Panels stack top-aligned in section order; the stretch stays last.
    bodyCol->insertWidget(bodyCol->count() - 1, panel);
    // m_panels maps section number to panel; m_panelPage maps it to the page index that
    // showCurrentSection switches to.
    m_panels.insert(section, panel);
    m_panelPage.insert(section, page);
    return panel;
}

// Adds a caption and a CalcBox named after a state box; the whole row is hidden under visibleKey,
// or under the box's own name when none is given.
QWidget *PoolCalculationWindow::boxRow(QWidget *panel, const QString &caption, const QString &name,
                                       const QString &visibleKey)
{
    auto *row = new QWidget(panel);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, row);
    label->setMinimumWidth(250);
    // The box is filed in m_boxes, and its label in m_boxLabels so refresh can colour it blue
    // while the box shows a read-only result.
    auto *box = new CalcBox(name, row);
    box->setFixedWidth(120);
    label->setBuddy(box);
    h->addWidget(label);
    h->addWidget(box);
    h->addStretch(1);
    connect(box, &CalcBox::edited, this, &PoolCalculationWindow::boxEdited);
    m_boxes.insert(name, box);
    m_boxLabels.insert(name, label);
    bindVisible(visibleKey.isEmpty() ? name : visibleKey, row);
    panelLayout(panel)->addWidget(row);
    return row;
}

// Adds a caption and a combo box for a state list; with no items given, the texts come from the
// list definitions with the same name, the last match winning because the loop does not stop.
QComboBox *PoolCalculationWindow::listRow(QWidget *panel, const QString &caption,
                                          const QString &name, const QStringList &items)
{
    auto *row = new QWidget(panel);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, row);
    label->setMinimumWidth(250);
    auto *cb = new QComboBox(row);
    cb->setObjectName(name);
    QStringList texts = items;
    if (texts.isEmpty()) {
        for (const ListDef &l : listDefinitions()) {
            if (l.name == name)
                texts = l.items;
        }
    }
    cb->addItems(texts);
    cb->setMinimumWidth(200);
    label->setBuddy(cb);
    h->addWidget(label);
    h->addWidget(cb, 1);
    // activated fires only on a user's choice, not when refresh sets the index, so programmatic
    // updates are not sent back to the state.
    connect(cb, &QComboBox::activated, this, [this, name](int index) { listChosen(name, index); });
    m_lists.insert(name, cb);
    bindVisible(name, row);
    panelLayout(panel)->addWidget(row);
    return cb;
}

// A check box is stored in the state as a list: checked is index 1, unchecked 0; refresh ticks it
// when the list stands at 1.
QCheckBox *PoolCalculationWindow::checkRow(QWidget *panel, const QString &caption,
                                           const QString &name)
{
    auto *check = new QCheckBox(caption, panel);
    check->setObjectName(name);
    connect(check, &QCheckBox::clicked, this,
            [this, name](bool on) { listChosen(name, on ? 1 : 0); });
    m_checks.insert(name, check);
    bindVisible(name, check);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(check);
    panelLayout(panel)->addLayout(row);
    return check;
}

// A fixed slot is wrapped in a function that always returns it.
QWidget *PoolCalculationWindow::slotRow(QWidget *panel, int slot, const QString &buttonCaption,
                                        const QString &boxName, const QString &captionKey,
                                        const QString &enableKey)
{
    return slotRow(
        panel, [slot] { return slot; }, buttonCaption, boxName, captionKey, enableKey);
}

// The slot comes from a function so that rows whose slot depends on the state (the overflow and
// dosing rows) follow it; the click and refresh call it afresh, but the object names use the slot
// at build time.
QWidget *PoolCalculationWindow::slotRow(QWidget *panel, std::function<int()> slot,
                                        const QString &buttonCaption, const QString &boxName,
                                        const QString &captionKey, const QString &enableKey)
{
    auto *row = new QWidget(panel);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    auto *button = new QPushButton(buttonCaption, row);
    button->setObjectName(u"btnSlot"_s + QString::number(slot()));
    button->setMinimumWidth(250);
    button->setAutoDefault(false);
    auto *caption = new CaptionLabel(row);
    caption->setObjectName(u"enhSlot"_s + QString::number(slot()));
    caption->setMinimumWidth(120);
    caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(button, 0, 0);
    // The quantity box and the row's visibility binding exist only when a box name is given; rows
    // without a box are never hidden by name.
    if (!boxName.isEmpty()) {
        auto *box = new CalcBox(boxName, row);
        box->setFixedWidth(100);
        connect(box, &CalcBox::edited, this, &PoolCalculationWindow::boxEdited);
        m_boxes.insert(boxName, box);
        grid->addWidget(box, 0, 1);
        bindVisible(boxName, row);
    }
    grid->addWidget(caption, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    connect(button, &QPushButton::clicked, this, [this, slot] { chooseSlot(slot()); });
    // The row remembers its button caption key and enable key; refresh uses them to set the
    // button's text and to combine the enabled states.
    m_slotRows.append({std::move(slot), button, caption, captionKey, enableKey});
    panelLayout(panel)->addWidget(row);
    return row;
}

// Adds a caption and a line edit for a state text, limited to maxLength characters; text rows are
// not part of the visibility bindings.
QLineEdit *PoolCalculationWindow::textRow(QWidget *panel, const QString &caption,
                                          const QString &name, int maxLength)
{
    auto *row = new QWidget(panel);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, row);
    label->setMinimumWidth(250);
    auto *edit = new QLineEdit(row);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    label->setBuddy(edit);
    h->addWidget(label);
    h->addWidget(edit, 1);
    // editingFinished fires on Enter and on losing focus; the modified flag skips unchanged text,
    // and clearing it stops a later focus loss from sending the same text again.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, name] {
        if (edit->isModified()) {
            edit->setModified(false);
            textEdited(name, edit->text());
        }
    });
    m_texts.insert(name, edit);
    panelLayout(panel)->addWidget(row);
    return edit;
}

// Adds a three-line plain-text memo for an address. It has no signal connection: eventFilter
// commits it through addressEdited when it loses focus.
QPlainTextEdit *PoolCalculationWindow::addressRow(QWidget *panel, const QString &caption,
                                                  const QString &name)
{
    auto *row = new QWidget(panel);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(caption, row);
    label->setMinimumWidth(250);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *memo = new QPlainTextEdit(row);
    memo->setObjectName(name);
    // Tab leaves the memo instead of inserting a tab character.
    memo->setTabChangesFocus(true);
    // Three lines of the current font plus 12 pixels for the frame and margins.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
    label->setBuddy(memo);
    h->addWidget(label);
    h->addWidget(memo, 1);
    panelLayout(panel)->addWidget(row);
    return memo;
}

// Builds the currency, rate, VAT, discount and export-price controls in a grid; the local lambdas
// do what the row helpers do but without captions, rows or visibility bindings.
QWidget *PoolCalculationWindow::buildPriceSettings(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(u"pnlFiyat"_s);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const auto box = [this, panel](const QString &name) {
        auto *b = new CalcBox(name, panel);
        b->setFixedWidth(90);
        connect(b, &CalcBox::edited, this, &PoolCalculationWindow::boxEdited);
        m_boxes.insert(name, b);
        return b;
    };
    const auto list = [this, panel](const QString &name, const QStringList &items) {
        auto *cb = new QComboBox(panel);
        cb->setObjectName(name);
        cb->addItems(items);
        connect(cb, &QComboBox::activated, this,
                [this, name](int index) { listChosen(name, index); });
        m_lists.insert(name, cb);
        return cb;
    };
    const auto check = [this, panel](const QString &caption, const QString &name) {
        auto *c = new QCheckBox(caption, panel);
        c->setObjectName(name);
        connect(c, &QCheckBox::clicked, this,
                [this, name](bool on) { listChosen(name, on ? 1 : 0); });
        m_checks.insert(name, c);
        return c;
    };
    const auto label = [panel](const QString &caption, QWidget *buddy) {
        auto *l = new QLabel(caption, panel);
        l->setBuddy(buddy);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    // The currency and its rates.
    QComboBox *currency =
        list(ListName::cbPARA, {u"€ olarak"_s, u"$ olarak"_s,
                                m_state.selection().currencyCode() + u" olarak"_s});
    CalcBox *dollarRate = box(BoxName::ceUDoran);
    CalcBox *localRate = box(BoxName::ceTLKUR);
    // The third currency item uses the selection's currency code as it is when the window is
    // built; refresh does not rebuild these items.
    grid->addWidget(currency, 0, 0);
    grid->addWidget(label(u"€/$ Oranı"_s, dollarRate), 0, 1);
    grid->addWidget(dollarRate, 0, 2);
    grid->addWidget(label(u"€ Kuru"_s, localRate), 0, 3);
    grid->addWidget(localRate, 0, 4);
    grid->addWidget(check(u"KDV uygulama"_s, ListName::cbKDV), 0, 5);

    // The discount: on the total (its value and kind) or on each line.
    QComboBox *mode = list(ListName::cbindtur, {u"Toplama Uygula"_s, u"Kalemlere Uygula"_s});
    CalcBox *discount = box(BoxName::ceind);
    QComboBox *kind = list(ListName::cbind, {u"%"_s, u"€"_s});
    auto *discountRow = new QHBoxLayout;
    discountRow->setSpacing(4);
    discountRow->addWidget(discount);
    discountRow->addWidget(kind);
    discountRow->addStretch(1);
    grid->addWidget(label(u"İndirim"_s, mode), 1, 0);
    grid->addWidget(mode, 1, 1, 1, 2);
    grid->addLayout(discountRow, 1, 3, 1, 2);
    grid->addWidget(check(u"İhracat Fiyatlarını Kullan"_s, ListName::cbIhracat), 1, 5);
    grid->setColumnStretch(6, 1);
    // Only the discount value and its kind can be hidden; the mode list and the check boxes always
    // stay visible.
    bindVisible(BoxName::ceind, discount);
    bindVisible(ListName::cbind, kind);
    return panel;
}

void PoolCalculationWindow::fileButtons(QWidget *panel, FileButtons &buttons,
                                        offers::ExchangeKind kind, const QString &writeHint,
                                        const QString &readHint)
{
    // The exchange kind's extension names both buttons and labels the row, as in "Dosya (ext)".
    const QString ext = offers::exchangeExtension(kind);
    buttons.write = new QPushButton(u"Ver"_s, panel);
    buttons.write->setObjectName(u"btnVer_"_s + ext);
    buttons.write->setToolTip(writeHint);
    buttons.read = new QPushButton(u"Al"_s, panel);
    buttons.read->setObjectName(u"btnAl_"_s + ext);
    buttons.read->setToolTip(readHint);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(new QLabel(u"Dosya ("_s + ext + u")"_s, panel));
    for (QPushButton *b : {buttons.write, buttons.read}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch(1);
    panelLayout(panel)->addLayout(row);
    // "Ver" writes the exchange file (reading false), "Al" reads it.
    connect(buttons.write, &QPushButton::clicked, this,
            [this, kind] { exchangeFileClicked(kind, false); });
    connect(buttons.read, &QPushButton::clicked, this,
            [this, kind] { exchangeFileClicked(kind, true); });
}

// Builds a tab widget whose pages each get a vertical column that fillTab fills with the tab's
// zero-based index; the strip is remembered under its name so refresh can show the right number of
// tabs.
QTabWidget *PoolCalculationWindow::tabStrip(QWidget *panel, const QString &name,
                                            const QStringList &captions,
                                            const std::function<void(QWidget *, int)> &fillTab)
{
    auto *tabs = new QTabWidget(panel);
    tabs->setObjectName(u"tab_"_s + name);
    tabs->setDocumentMode(true);
    for (int k = 0; k < captions.size(); ++k) {
        auto *page = new QWidget(tabs);
        auto *col = new QVBoxLayout(page);
        col->setContentsMargins(0, 4, 0, 2);
        col->setSpacing(3);
        fillTab(page, k);
        tabs->addTab(page, captions.at(k));
    }
    // Connected after the tabs are added, so building raises no tab choice; during refresh the
    // signal is also blocked.
    connect(tabs, &QTabWidget::currentChanged, this, [this, name](int index) {
        if (!m_refreshing)
            tabChosen(name, index);
    });
    m_strips.append({name, tabs});
    auto *wrap = new QHBoxLayout;
    wrap->setContentsMargins(6, 0, 6, 0);
    wrap->addWidget(tabs);
    panelLayout(panel)->addLayout(wrap);
    return tabs;
}

// Builds the pipe grid: row captions in column 0, eight boxes per pipe row in columns 1 to 8, then
// the vertical drain block.
void PoolCalculationWindow::buildPipeTable(QWidget *panel)
{
    auto *table = new QWidget(panel);
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(8, 0, 8, 0);
    grid->setHorizontalSpacing(4);
    const QStringList heads{u"Oran (%)"_s,       u"Debi (m³/saat)"_s, u"Hız (m/san)"_s,
                            u"Çap (mm)"_s,       u"Uzunluk (m)"_s,    u"Hat Sayısı"_s,
                            u"Min.Hat Sayısı"_s, u"Fiyat  (€/m)"_s};
    for (int c = 0; c < heads.size(); ++c) {
        auto *h = new QLabel(heads.at(c), table);
        h->setWordWrap(true);
        h->setAlignment(Qt::AlignCenter);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        grid->addWidget(h, 0, c + 1);
    }
    // gridRow is captured by reference by both lambdas, which advance it as they add rows.
    int gridRow = 1;
    const auto subHeading = [&](const QString &text, const QString &visibleKey) {
        auto *l = new QLabel(text, table);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(p);
        grid->addWidget(l, gridRow++, 0, 1, 9);
        bindVisible(visibleKey, l);
    };
    // A pipe row's caption can take its text from a state caption, and the caption and all eight
    // boxes are hidden together under visibleKey when one is given.
    const auto pipeLine = [&](const PipeRowBoxes &r, const QString &caption,
                              const QString &captionKey, const QString &visibleKey) {
        auto *label = new QLabel(caption, table);
        label->setMinimumWidth(130);
        grid->addWidget(label, gridRow, 0);
        if (!captionKey.isEmpty())
            bindCaption(captionKey, label);
        if (!visibleKey.isEmpty())
            bindVisible(visibleKey, label);
        // The order of names must match the eight column headings: share, flow, velocity,
        // diameter, length, lines, minimum lines, price.
        const QString names[8] = {r.share,  r.flow,  r.velocity, r.diameter,
                                  r.length, r.lines, r.minLines, r.price};
        for (int c = 0; c < 8; ++c) {
            auto *box = new CalcBox(names[c], table);
            box->setMinimumWidth(46);
            box->setMaximumWidth(76);
            connect(box, &CalcBox::edited, this, &PoolCalculationWindow::boxEdited);
            m_boxes.insert(names[c], box);
            grid->addWidget(box, gridRow, c + 1);
            if (!visibleKey.isEmpty())
                bindVisible(visibleKey, box);
        }
        ++gridRow;
    };
    // The main pool has pipe rows 1 to 4; the child and massage pools only rows 2 and 3, each
    // group under its own subheading.
    pipeLine(pipeRow(PipesMain, 1), u"Denge Tankı Dip Emiş"_s, ControlName::pipeRow1, QString());
    pipeLine(pipeRow(PipesMain, 2), u"Havuz Dip Emiş"_s, QString(), QString());
    pipeLine(pipeRow(PipesMain, 3), u"Ana Basma"_s, QString(), QString());
    pipeLine(pipeRow(PipesMain, 4), u"Taşma Ana Arter"_s, QString(), ControlName::pipeRow4);
    subHeading(u"Çocuk Havuzu"_s, ControlName::pipeRowsChild);
    pipeLine(pipeRow(PipesChild, 2), u"Havuz Dip Emiş"_s, QString(), ControlName::pipeRowsChild);
    pipeLine(pipeRow(PipesChild, 3), u"Ana Basma"_s, QString(), ControlName::pipeRowsChild);
    subHeading(u"Masaj Havuzu"_s, ControlName::pipeRowsMassage);
    pipeLine(pipeRow(PipesMassage, 2), u"Havuz Dip Emiş"_s, QString(),
             ControlName::pipeRowsMassage);
    pipeLine(pipeRow(PipesMassage, 3), u"Ana Basma"_s, QString(), ControlName::pipeRowsMassage);
    panelLayout(panel)->addWidget(table);

    auto *drains = new QWidget(panel);
    auto *col = new QVBoxLayout(drains);
    col->setContentsMargins(0, 6, 0, 0);
    auto *title = new QLabel(u"Dikey Taşma Gideri"_s, drains);
    title->setContentsMargins(8, 0, 8, 0);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    col->addWidget(title);
    panelLayout(panel)->addWidget(drains);
    bindVisible(ControlName::verticalDrains, drains);
    // The rows are added to the drain block, so hiding it hides them.
    auto *inner = new QWidget(drains);
    // The inner block gets a QVBoxLayout so that listRow and boxRow can add to it through
    // panelLayout.
    inner->setLayout(new QVBoxLayout);
    inner->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(inner);
    listRow(inner, u"Çap"_s, ListName::cbTAGider);
    boxRow(inner, u"Miktar"_s, BoxName::ceTAMiktar);
    boxRow(inner, u"Fiyat (€)"_s, BoxName::ceTAFiyat);
}

// Every panel is created first, so that each block below can look up its section's panel by wizard
// section number.
void PoolCalculationWindow::buildSections()
{
    for (int n = 1; n <= kSectionCount; ++n)
        addPanel(n);
    QWidget *p = nullptr;

    // 1 Pool parameters and the offer's customer.
    p = m_panels.value(wizard::PoolParameters);
    // Rich-text label filled by refreshSummary with the pool's dimensions and methods.
    m_summary = new QLabel(p);
    m_summary->setObjectName(u"lblOzet"_s);
    m_summary->setTextFormat(Qt::RichText);
    m_summary->setContentsMargins(8, 4, 8, 4);
    panelLayout(p)->addWidget(m_summary);
    textRow(p, u"Ad ve Soyad"_s, Customer::fieldName(Customer::Name), 100);
    textRow(p, u"Telefon"_s, Customer::fieldName(Customer::Phone), 50);
    textRow(p, u"Faks"_s, Customer::fieldName(Customer::Fax), 50);
    textRow(p, u"E-posta"_s, Customer::fieldName(Customer::Email), 100);
    // The tracking code field is limited to PoolParameters::kTrackingCodeLength characters.
    textRow(p, u"Takip Kodu"_s, TextName::edTakip, PoolParameters::kTrackingCodeLength);
    {
        auto *row = new QWidget(p);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(8, 0, 8, 0);
        auto *label = new QLabel(u"Tarih"_s, row);
        label->setMinimumWidth(250);
        offerDateEdit = new QDateEdit(row);
        offerDateEdit->setObjectName(u"DateEdit1"_s);
        offerDateEdit->setDisplayFormat(u"dd.MM.yyyy"_s);
        offerDateEdit->setCalendarPopup(true);
        label->setBuddy(offerDateEdit);
        h->addWidget(label);
        h->addWidget(offerDateEdit);
        h->addStretch(1);
        // refresh sets the date with signals blocked, and offerDateEdited also ignores changes
        // while refreshing.
        connect(offerDateEdit, &QDateEdit::dateChanged, this,
                &PoolCalculationWindow::offerDateEdited);
        panelLayout(p)->addWidget(row);
    }
    // The two memos are kept in members so refresh and eventFilter can reach them.
    customerAddressMemo = addressRow(p, u"Adres"_s, TextName::Memo1);
    poolAddressMemo = addressRow(p, u"Havuzun Adresi"_s, TextName::Memo2);
    // The offer texts widget is given the state and the data folder and refreshed at the start of
    // each refresh.
    offerTexts = new offers::OfferTexts(m_state, m_dataFolder, p);
    offerTexts->setMinimumHeight(170);
    panelLayout(p)->addWidget(offerTexts);

    // 2 Circulation pump.
    p = m_panels.value(wizard::Pump);
    boxRow(p, u"Sirkülasyon Süresi (saat)"_s, BoxName::ceSS);
    boxRow(p, u"Sir.Süresi  (Çocuk)"_s, BoxName::ceSsCocuk);
    boxRow(p, u"Sir.Süresi  (Masaj)"_s, BoxName::ceSSMasaj);
    boxRow(p, u"Debi (m³/saat)"_s, BoxName::ceilkdebi);
    boxRow(p, u"Pompa Basıncı (mSS)"_s, BoxName::cePB);
    {
        // The head the pipes, the equipment and the lift need, beside the box.
        auto *row = new QWidget(p);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(8, 0, 8, 0);
        // Text set by refreshHeadLoss; word wrap lets the range warnings break over several lines.
        requiredHeadLabel = new QLabel(row);
        requiredHeadLabel->setObjectName(u"lblGerekenBasinc"_s);
        requiredHeadLabel->setMinimumWidth(250);
        requiredHeadLabel->setWordWrap(true);
        requiredHeadButton = new QPushButton(u"Basınca Yaz"_s, row);
        requiredHeadButton->setObjectName(u"btnGerekenBasinc"_s);
        requiredHeadButton->setToolTip(
            u"Gereken basıncı \"Pompa Basıncı (mSS)\" kutusuna yazar; seçili pompa silinir."_s);
        headLossButton = new QPushButton(u"Basınç Kaybı..."_s, row);
        headLossButton->setObjectName(u"btnBasincKaybi"_s);
        h->addWidget(requiredHeadLabel, 1);
        h->addWidget(requiredHeadButton);
        h->addWidget(headLossButton);
        panelLayout(p)->addWidget(row);
        connect(requiredHeadButton, &QPushButton::clicked, this,
                &PoolCalculationWindow::writeRequiredHead);
        connect(headLossButton, &QPushButton::clicked, this, &PoolCalculationWindow::editHeadLoss);
    }
    // The pump row has no quantity box.
    slotRow(p, role::Pump, u"POMPA SEÇ"_s, QString());
    dutyPointLabel = new QLabel(p);
    dutyPointLabel->setObjectName(u"lblCalismaNoktasi"_s);
    dutyPointLabel->setWordWrap(true);
    dutyPointLabel->setContentsMargins(8, 0, 8, 0);
    panelLayout(p)->addWidget(dutyPointLabel);
    listRow(p, u"Yedek Sirkülasyon Pompası"_s, ListName::cbYedekPompa);
    boxRow(p, u"Yedek Pompa Sayısı"_s, BoxName::ceYedekPompa);
    boxRow(p, u"Gerçekleşen Sirkülasyon Süresi (saat)"_s, BoxName::cessnew);
    boxRow(p, u"Çocuk"_s, BoxName::cessnewc);
    boxRow(p, u"Masaj"_s, BoxName::cessnewm);

    // 3 Filter.
    p = m_panels.value(wizard::Filter);
    boxRow(p, u"Debi (m³/saat)"_s, BoxName::ceDEBI);
    boxRow(p, u"İstenen Filt.Hızı (m/saat)"_s, BoxName::ceFH);
    boxRow(p, u"Filtrasyon Alanı (m²)"_s, BoxName::ceFA);
    listRow(p, u"Filtre Vanası"_s, ListName::cbFiltre);
    slotRow(p, role::Filter, u"FİLTRE SEÇ"_s, QString());
    boxRow(p, u"Gerçekleşen Filtrasyon Hızı (m/saat)"_s, BoxName::cefhnew);
    {
        // A block that hides the filter valve row and its check box together under filterValveRow.
        auto *valveRow = new QWidget(p);
        valveRow->setLayout(new QVBoxLayout);
        valveRow->layout()->setContentsMargins(0, 0, 0, 0);
        panelLayout(p)->addWidget(valveRow);
        bindVisible(ControlName::filterValveRow, valveRow);
        // The valve button is additionally enabled or disabled by the btnVF1 control key.
        slotRow(valveRow, role::FilterValves, u"Filtre Vanaları"_s, BoxName::cevf1,
                ControlName::btnVF1);
        checkRow(valveRow, u"Bağımsız ters yıkamalı olsun"_s, ListName::cbvf1);
    }
    boxRow(p, u"Denge Tankı (m³)"_s, BoxName::ceDengeTanki);

    // 4-6 Filter media.
    tabStrip(m_panels.value(wizard::Quartz), TabName::kuvars,
             {u"Kuvars Kumu - 1"_s, u"Kuvars Kumu - 2"_s, u"Kuvars Kumu - 3"_s},
             [this](QWidget *page, int k) {
                 // k is the zero-based tab index, so tab k holds slot Quartz1 + k and its own
                 // quantity box.
                 slotRow(page, role::Quartz1 + k, u"KUVARS KUMU SEÇ"_s,
                         quantityBoxOfSlot(role::Quartz1 + k));
             });
    slotRow(m_panels.value(wizard::Anthracite), role::Anthracite, u"ANTRASİT SEÇ"_s,
            BoxName::ceAntrasit);
    slotRow(m_panels.value(wizard::Zeolite), role::Zeolite, u"ZEOLİT SEÇ"_s, BoxName::ceZeolit);

    // 7-9 Nozzles and inserts.
    p = m_panels.value(wizard::FeedNozzle);
    boxRow(p, u"Bir Nozulun Yüzeyi (m²)"_s, BoxName::ceNozulm2);
    listRow(p, u"Besleme Biçimi"_s, ListName::cbBesleme);
    slotRow(p, role::FeedNozzle, u"BESLEME NOZULU SEÇ"_s, BoxName::ceNozul);
    slotRow(m_panels.value(wizard::VacuumNozzle), role::VacuumNozzle, u"VAKUM NOZULU SEÇ"_s,
            BoxName::ceVakumNozulu);
    slotRow(m_panels.value(wizard::ConcreteInsert), role::ConcreteInsert,
            u"BETON ARA PARÇASI SEÇ"_s, BoxName::ceBetonAraParcasi);

    // 10 Pipes.
    buildPipeTable(m_panels.value(wizard::Pipes));

    // 11 Heater.
    p = m_panels.value(wizard::Heater);
    boxRow(p, u"Sıcaklık Farkı (°C)"_s, BoxName::ceSicaklikFarki);
    boxRow(p, u"Rej.Girme Sür.(saat)"_s, BoxName::ceRejimeGirmeSuresi);
    listRow(p, u"Çalışma Biçimi"_s, ListName::cbIsiticiMode);
    boxRow(p, u"Süresi (saat)"_s, BoxName::ceIsiticiSure);
    listRow(p, u"Havuz Türü"_s, ListName::cbHavuzAcik);
    listRow(p, u"Isıtıcı Türü"_s, ListName::cbIsitici);
    boxRow(p, u"Gerekli Isıtıcı Kapasitesi  (kcal/saat)"_s, BoxName::ceIsiticiKapasite);
    slotRow(p, role::Heater, u"ISITICI SEÇ"_s, QString(), QString(), ControlName::btnISITICISEC);

    // 12 Overflow grid or skimmers.
    p = m_panels.value(wizard::Overflow);
    // The overflow row's slot is asked from the state each time, so it follows the chosen overflow
    // system; its button caption can come from the btnIzgara caption.
    slotRow(
        p, [this] { return m_state.overflowSlot(); }, u"TAŞMA IZGARASI SEÇ"_s, BoxName::ceizgara,
        ControlName::btnIzgara);
    {
        auto *corner = new QWidget(p);
        corner->setLayout(new QVBoxLayout);
        corner->layout()->setContentsMargins(0, 0, 0, 0);
        panelLayout(p)->addWidget(corner);
        bindVisible(ControlName::cornerProfileRow, corner);
        // The corner pieces and the channel profile are hidden together under cornerProfileRow.
        slotRow(corner, role::Corner45, u"45° Köşe Parçası"_s, BoxName::cekose45);
        slotRow(corner, role::Corner90, u"90° Köşe Parçası"_s, BoxName::cekose90);
        slotRow(corner, role::CornerProfile, u"Kanal Profili"_s, BoxName::ceprofil);
    }
    {
        // Changing the overflow system or the construction after creation.
        auto *row = new QHBoxLayout;
        row->setContentsMargins(8, 4, 8, 0);
        auto *tasma = new QPushButton(u"TAŞMA SİSTEMİNİ DEĞİŞTİR"_s, p);
        tasma->setObjectName(ControlName::btnTasmaDegistir);
        auto *liner = new QPushButton(p);
        liner->setObjectName(ControlName::btnLinerBeton);
        // Both buttons are handled as wizard commands named by their object names; the second
        // button has no text of its own and takes its caption from the state.
        for (QPushButton *b : {tasma, liner}) {
            b->setAutoDefault(false);
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, b] { pressCommand(b->objectName()); });
        }
        m_overflowChangeButton = tasma;
        bindCaption(ControlName::btnLinerBeton, liner);
        row->addStretch(1);
        panelLayout(p)->addLayout(row);
    }

    // 13-15 Level regulator and drains.
    slotRow(m_panels.value(wizard::LevelRegulator), role::LevelRegulator,
            u"SEVİYE REGÜLATÖRÜNÜ SEÇ"_s, BoxName::ceSevReg);
    p = m_panels.value(wizard::MainDrains);
    slotRow(p, role::MainDrain, u"HAVUZ DİP SÜZGECİ SEÇ"_s, BoxName::ceDipSuz, ControlName::drain7);
    slotRow(p, role::ChildDrain, u"ÇOÇUK HAVUZU DİP SÜZGECİ SEÇ"_s, BoxName::cecdipsuz,
            ControlName::drain8);
    slotRow(p, role::MassageDrain, u"MASAJ HAVUZU DİP SÜZGECİ SEÇ"_s, BoxName::cemdipsuz,
            ControlName::drain9);
    slotRow(m_panels.value(wizard::BalanceTankDrain), role::BalanceTankDrain,
            u"DENGE TANKI DİP SÜZGECİ SEÇ"_s, BoxName::ceDTDipSuz, ControlName::drain10);

    // 16 Lamps and transformers.
    QStringList lampTabs, ladderTabs, valveTabs, optionTabs;
    // Five tabs each for lamps, ladders and disinfection options; ten for valves.
    for (int k = 1; k <= 5; ++k) {
        lampTabs << u"Lamba - %1"_s.arg(k);
        ladderTabs << u"Merdinen -%1 "_s.arg(k);
        optionTabs << u"Seçenek-%1"_s.arg(k);
    }
    for (int k = 1; k <= 10; ++k)
        valveTabs << u"Vana - %1"_s.arg(k);
    // Each lamp tab holds a lamp and a transformer slot, both with the same index k.
    tabStrip(m_panels.value(wizard::Lamps), TabName::lamba, lampTabs, [this](QWidget *page, int k) {
        slotRow(page, role::Lamp1 + k, u"LAMBA SEÇ"_s, quantityBoxOfSlot(role::Lamp1 + k));
        slotRow(page, role::Transformer1 + k, u"TRAFO SEÇ"_s,
                quantityBoxOfSlot(role::Transformer1 + k));
    });

    // 17 Disinfection options and their dosing pumps.
    p = m_panels.value(wizard::Disinfection);
    // The disinfection kinds come from the state; refresh rebuilds this list when they change.
    listRow(p, u"Tür"_s, ListName::cbDS, m_state.disinfectionKinds());
    tabStrip(p, TabName::dezenfeksiyon, optionTabs, [this](QWidget *page, int k) {
        textRow(page, u"Tanımı"_s, disinfectionTextName(k), 150);
        slotRow(page, role::Disinfection1 + k, u"DEZENFEKSİYON SİSTEMİNİ SEÇ"_s,
                quantityBoxOfSlot(role::Disinfection1 + k));
        // Every option tab but the first gets a "Birleştir" list.
        if (k > 0)
            listRow(page, u"Birleştir"_s, disinfectionMergeListName(k));
    });
    {
        // Capacity label for the dosing pumps; its text and visibility come from the state under
        // lbDPKap.
        auto *cap = new QLabel(p);
        cap->setObjectName(ControlName::lbDPKap);
        cap->setContentsMargins(8, 0, 8, 0);
        bindCaption(ControlName::lbDPKap, cap);
        bindVisible(ControlName::lbDPKap, cap);
        panelLayout(p)->addWidget(cap);
    }
    // The three dosing rows ask the state for their slot by index 0, 1 and 2.
    slotRow(
        p, [this] { return m_state.dosingSlot(0); }, u"pH Dozaj Pompası Seç"_s, BoxName::ceDP1);
    slotRow(
        p, [this] { return m_state.dosingSlot(1); }, u"Klor (Redox) Dozaj Pompası Seç"_s,
        BoxName::ceDP2);
    slotRow(
        p, [this] { return m_state.dosingSlot(2); }, u"Serbest Klor Dozaj Pompası Seç"_s,
        BoxName::ceDP3);

    // 18 Flocculation pump.
    p = m_panels.value(wizard::Flocculation);
    {
        auto *cap = new QLabel(p);
        cap->setObjectName(ControlName::lblFlokKapasite);
        cap->setContentsMargins(8, 0, 8, 0);
        bindCaption(ControlName::lblFlokKapasite, cap);
        panelLayout(p)->addWidget(cap);
    }
    slotRow(p, role::FlocculationPump, u"FLOKULASYON POMPASI SEÇ"_s, BoxName::ceFlok);

    // 19-23 Ladders, control panel, submersible pump, cleaning and chemicals.
    tabStrip(m_panels.value(wizard::Ladders), TabName::merdiven, ladderTabs,
             [this](QWidget *page, int k) {
                 slotRow(page, role::Ladder1 + k, u"MERDİVEN SEÇ"_s,
                         quantityBoxOfSlot(role::Ladder1 + k));
             });
    slotRow(m_panels.value(wizard::ControlPanel), role::ControlPanel, u"ELEKTRİK KONTROL PANOSU"_s,
            BoxName::ceKPano);
    slotRow(m_panels.value(wizard::SubmersiblePump), role::SubmersiblePump, u"DALGIÇ POMPA SEÇ"_s,
            BoxName::ceDPompa);
    p = m_panels.value(wizard::Cleaning);
    // Cleaning accessories as slot and caption pairs; each gets its own quantity box.
    const struct {
        int slot;
        const char *caption;
    } cleaning[] = {{role::Accessory1, "HAVUZ SÜPÜRGESİ"},
                    {role::Accessory1 + 1, "SÜPÜRGE HORTUMU (Adaptörsüz)"},
                    {role::Accessory1 + 2, "SÜPÜRGE HORTUMU (Adaptörlü)"},
                    {role::Accessory1 + 3, "FIRÇA"},
                    {role::Accessory1 + 4, "KEPÇE"},
                    {role::Accessory1 + 5, "TELESKOPİK SAP (1)"},
                    {role::Accessory1 + 6, "TELESKOPİK SAP (2)"},
                    {role::CleaningLast, "HORTUM ADAPTÖRLERİ"}};
    for (const auto &c : cleaning)
        slotRow(p, c.slot, u(c.caption), quantityBoxOfSlot(c.slot));
    p = m_panels.value(wizard::Chemicals);
    slotRow(p, role::Chemicals1, u"KİMYASAL MADDE BİDONU"_s, quantityBoxOfSlot(role::Chemicals1));
    slotRow(p, role::Chemicals1 + 1, u"KİMYASAL M. BİDON KARIŞTIRICI"_s,
            quantityBoxOfSlot(role::Chemicals1 + 1));
    slotRow(p, role::ChemicalsLast, u"TEST ALETLERİ"_s, quantityBoxOfSlot(role::ChemicalsLast));

    // 24-30 Valves.
    const auto valves = [this](int section,
                               std::initializer_list<std::pair<int, const char *>> rows) {
        // Adds one slot row per pair to the section's panel; only the first balance-tank valve
        // also depends on the btnVD1 control key.
        QWidget *panel = m_panels.value(section);
        for (const auto &[slot, caption] : rows)
            slotRow(panel, slot, u(caption), quantityBoxOfSlot(slot),
                    slot == role::BalanceTankValve1 ? ControlName::btnVD1 : QString());
    };
    valves(wizard::PoolValves, {{role::MainPoolValve1, "Havuz Ana Hat Gidiş Vanası"},
                                {role::MainPoolValve1 + 1, "Havuz Dip Emiş Vanası"},
                                {role::MainPoolValve1 + 2, "Havuz Dip Boşaltma Vanası"},
                                {role::MainPoolValveLast, "Havuz Vakum Vanası"}});
    valves(wizard::ChildValves, {{role::ChildValve1, "Çocuk Hav.Ana Hat Gidiş Vanası"},
                                 {role::ChildValve1 + 1, "Çocuk Havuzu Dip Emiş Vanası"},
                                 {role::ChildValve1 + 2, "Çocuk Hav.Dip Boşaltma Vanası"},
                                 {role::ChildValveLast, "Çocuk Havuzu Vakum Vanası"}});
    valves(wizard::MassageValves, {{role::MassageValve1, "Masaj Hav.Ana Hat Gidiş Vanası"},
                                   {role::MassageValve1 + 1, "Masaj Havuzu Dip Emiş Vanası"},
                                   {role::MassageValve1 + 2, "Masaj Hav.Dip Boşaltma Vanası"},
                                   {role::MassageValveLast, "Masaj Havuzu Vakum Vanası"}});
    valves(wizard::PumpValves, {{role::PumpValve1, "Pompa Basma Vanası"},
                                {role::PumpValve1 + 1, "Pompa Emiş Vanası"},
                                {role::PumpValve1 + 2, "Pompa Basma Çekvalfi"},
                                {role::PumpValveLast, "Basma Kolektörü Çıkış Vanası"}});
    valves(wizard::HeaterValves, {{role::HeaterValve1, "Isıtıcı By-Pass Vanası"},
                                  {role::HeaterValveLast, "Isıtıcı Giriş-Çıkış Vanaları"}});
    valves(wizard::BalanceTankValves,
           {{role::BalanceTankValve1, "Denge Tankı Emiş Vanası"},
            {role::BalanceTankValve1 + 1, "Denge Tankı Dip Boşaltma Vanası"},
            {role::BalanceTankValveLast, "Denge Tankı Emiş Çekvalfi"}});
    tabStrip(m_panels.value(wizard::OtherValves), TabName::vana, valveTabs,
             [this](QWidget *page, int k) {
                 slotRow(page, role::OtherValve1 + k, u"VANA SEÇ"_s,
                         quantityBoxOfSlot(role::OtherValve1 + k));
             });
    // The flow schemes of the plant.
    for (const WizardButton &b : wizardButtons()) {
        // Only the flow-scheme commands among the wizard buttons become buttons here, appended to
        // the other-valves panel.
        if (b.command != WizardButton::FlowScheme)
            continue;
        auto *scheme = new QPushButton(b.caption, m_panels.value(wizard::OtherValves));
        scheme->setObjectName(b.name);
        scheme->setAutoDefault(false);
        connect(scheme, &QPushButton::clicked, this, [this, name = b.name] { pressCommand(name); });
        panelLayout(m_panels.value(wizard::OtherValves))->addWidget(scheme);
    }

    // 31-35 "Diğerleri".
    buildOtherItems();
}

// --------------------------------------------------------------------------
// Showing the state

QPushButton *PoolCalculationWindow::slotButton(int slot) const
{
    // Linear search in build order; the slot is evaluated now, so rows with a state-dependent slot
    // are matched by their current slot, and the first match wins.
    for (const SlotRow &r : m_slotRows) {
        if (r.slot() == slot)
            return r.button;
    }
    return nullptr;
}

CaptionLabel *PoolCalculationWindow::slotCaption(int slot) const
{
    // Same search as slotButton, returning the caption label; null when no row has the slot.
    for (const SlotRow &r : m_slotRows) {
        if (r.slot() == slot)
            return r.caption;
    }
    return nullptr;
}

void PoolCalculationWindow::refresh()
{
    // refresh can be reached again through hooks or signals raised while it runs; the early return
    // keeps that from recursing.
    if (m_refreshing)
        return;
    // While this flag is set the edit, list, step and tab handlers ignore the signals caused by
    // the values written below.
    m_refreshing = true;
    const CalculationState &s = m_state;
    if (offerTexts)
        offerTexts->refresh();

    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        CalcBox *box = it.value();
        // The format is set before the value so the value is shown in it.
        box->setDisplayFormat(boxFormat(s, it.key()));
        box->setValue(s.box(it.key()));
        // A read-only box shows a computed result and its caption turns blue; an editable one gets
        // a black caption.
        const bool ro = s.boxReadOnly(it.key());
        box->setResult(ro);
        if (QLabel *label = m_boxLabels.value(it.key())) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, ro ? QColor(0, 0, 255) : QColor(0, 0, 0));
            label->setPalette(p);
        }
    }
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) {
        QComboBox *cb = it.value();
        // Blocked so setting the index does not reach listChosen through any signal.
        const QSignalBlocker block(cb);
        if (it.key() == ListName::cbDS) {
            QStringList now;
            for (int i = 0; i < cb->count(); ++i)
                now << cb->itemText(i);
            // The disinfection list is only rebuilt when its items differ from the state's, so the
            // items are not replaced on every refresh.
            if (now != s.disinfectionKinds()) {
                cb->clear();
                cb->addItems(s.disinfectionKinds());
            }
        }
        cb->setCurrentIndex(s.list(it.key()));
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setChecked(s.list(it.key()) == 1);
    }
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        // A focused text field keeps what is being typed; it is written again on a later refresh.
        if (!it.value()->hasFocus())
            it.value()->setText(s.text(it.key()));
    }
    if (offerDateEdit && !offerDateEdit->hasFocus()) {
        const QSignalBlocker block(offerDateEdit);
        // The offer date is stored as a day number and converted here; a focused date field is
        // left alone.
        offerDateEdit->setDate(fromDayNumber(s.params().offerDate).date());
    }
    // The addresses keep their lines as the offer texts do: "\r\n" stored.
    for (QPlainTextEdit *memo : {customerAddressMemo, poolAddressMemo}) {
        QString text = s.text(memo->objectName());
        text.replace(u"\r\n"_s, u"\n"_s);
        // The memo is rewritten only when it is not focused and its text differs, so the cursor is
        // not reset needlessly.
        if (!memo->hasFocus() && memo->toPlainText() != text)
            memo->setPlainText(text);
    }
    if (reportBar) {
        const QSignalBlocker block(reportBar->picturesBox);
        reportBar->picturesBox->setChecked(s.list(ListName::Resim) == 1);
    }
    // Enabled by default when the state has no entry for the button.
    if (m_overflowChangeButton)
        m_overflowChangeButton->setEnabled(
            s.controlEnabled().value(ControlName::btnTasmaDegistir, true));
    for (const SlotRow &r : m_slotRows) {
        const int slot = r.slot();
        // A state-dependent slot outside the fixed range (for example a negative one) leaves its
        // row as it was.
        if (slot < 0 || slot >= EquipmentSlot::kFixedSlotCount)
            continue;
        // The button is enabled only when both the slot's own flag and its optional control key
        // allow it.
        bool enabled = s.slotButtonEnabled()[size_t(slot)];
        if (!r.enableKey.isEmpty())
            enabled = enabled && s.controlEnabled().value(r.enableKey, true);
        r.button->setEnabled(enabled);
        // The caption label is hidden when the slot has no caption, so empty rows take no height.
        r.caption->setCaption(s.slotCaptions()[size_t(slot)]);
        r.caption->setVisible(!s.slotCaptions()[size_t(slot)].isEmpty());
        if (!r.buttonCaptionKey.isEmpty() && s.captions().contains(r.buttonCaptionKey))
            r.button->setText(s.captions().value(r.buttonCaptionKey));
    }
    // Caption bindings accept labels and push buttons; other widget types are skipped, and so are
    // names without a caption.
    for (const Binding &b : m_captionLabels) {
        if (!s.captions().contains(b.control))
            continue;
        if (auto *l = qobject_cast<QLabel *>(b.widget))
            l->setText(s.captions().value(b.control));
        else if (auto *btn = qobject_cast<QPushButton *>(b.widget))
            btn->setText(s.captions().value(b.control));
    }
    for (const TabStripView &t : m_strips) {
        const CalculationState::TabStrip strip = s.tabs().value(t.name);
        const QSignalBlocker block(t.tabs);
        // At least one tab stays visible: with visibleCount 3 tabs 0 to 2 show, with 0 only tab 0.
        for (int i = 0; i < t.tabs->count(); ++i)
            t.tabs->setTabVisible(i, i < qMax(1, strip.visibleCount));
        // The current tab is clamped to the strip's range.
        t.tabs->setCurrentIndex(qBound(0, strip.current, t.tabs->count() - 1));
    }
    for (auto it = m_panels.cbegin(); it != m_panels.cend(); ++it) {
        const int n = it.key();
        it.value()->setVisible(s.sectionVisible(n));
        // A "sectionN" caption from the state wins over the default heading, which depends on
        // whether the pool has skimmers.
        QString heading = s.captions().value(u"section"_s + QString::number(n));
        if (heading.isEmpty())
            heading = sectionHeading(n, s.params().hasSkimmers());
        // Doubled ampersands are turned back into single ones and the text is trimmed before it is
        // shown.
        heading.replace(u"&&"_s, u"&"_s);
        if (auto *l = it.value()->findChild<QLabel *>(u"sectionHeading"_s))
            l->setText(heading.trimmed());
    }
    // Visibility last: a row may be bound to several names.
    for (const Binding &b : m_visible)
        b.widget->setVisible(true);
    // A widget stays visible only if every name bound to it is visible: a row bound to A and B
    // with B hidden is hidden.
    for (const Binding &b : m_visible) {
        if (!s.isVisible(b.control))
            b.widget->setVisible(false);
    }
    // The pipes page of the wizard and the pipe report tab have their own visibility names.
    pages->setTabVisible(int(WizardPage::Pipes), s.isVisible(ControlName::pageBorular));
    reportTabs->setTabVisible(4, s.isVisible(ControlName::tabBoruCaplari));

    // A loaded file refills the line tables without telling: show them again.
    refreshWorkLines(offers::WorkLines::Mechanical);
    // Both grids are refilled each refresh, not only on table change signals.
    refreshWorkLines(offers::WorkLines::Electrical);
    refreshSummary();
    refreshHeadLoss();
    refreshStepList();
    changedLabel->setText(s.captions().value(ControlName::lblDegisti));
    // Needs both services, and the proformaEnabled service must accept the state.
    proformaButton->setEnabled(m_services.makeProforma && m_services.proformaEnabled
                            && m_services.proformaEnabled(s));
    saveButton->setEnabled(bool(s.hooks().save));
    // The window title comes from the state.
    setWindowTitle(s.windowCaption());
    // Cleared only at the end, after every widget and the step list have been written.
    m_refreshing = false;
}

// Shows the head the installation needs, offers to write it into the pump pressure box, and shows
// the pump's duty point and warnings.
void PoolCalculationWindow::refreshHeadLoss()
{
    if (!requiredHeadLabel)
        return;
    const HeadLossModel model = headLossModel(m_state);
    // headForPumpBox fits the required head to the box's range: aboveRange or belowRange tell
    // which side it fell out of, and value is what would be written.
    const HeadForBox forBox = headForPumpBox(model.requiredHead);
    QString text = u"Gereken Basınç: <b>"_s + num::formatFloat(u"0.00"_s, model.requiredHead) +
                   u" mSS</b>"_s;
    // The provisional note says the pipes were sized from the wanted flow.
    if (model.provisional)
        text += u" (borular istenen debiye göre)"_s;
    // Above the range the value is not written; below it the box's minimum is written instead, and
    // the text says so.
    if (forBox.aboveRange)
        text += u"<br><font color=\"#c00000\">Gereken basınç kutunun alabileceği en yüksek "
                u"değerin ("_s +
                num::formatFloat(u"0.##"_s, forBox.value) +
                u" mSS) üstünde: bu tesisat için pompayı elle seçin ya da boru çaplarını "
                u"büyütün.</font>"_s;
    else if (forBox.belowRange)
        text += u"<br>Gereken basınç kutunun en küçük değerinin ("_s +
                num::formatFloat(u"0.##"_s, forBox.value) + u" mSS) altında; kutuya "_s +
                num::formatFloat(u"0.##"_s, forBox.value) + u" mSS yazılır."_s;
    requiredHeadLabel->setText(text);
    // "Basınca Yaz" is enabled only when the value fits, the box is editable and the box does not
    // already hold that value.
    requiredHeadButton->setEnabled(!forBox.aboveRange && !m_state.boxReadOnly(BoxName::cePB) &&
                                   forBox.value != m_state.box(BoxName::cePB));

    // The pump's curve is read from the catalogue once per pump.
    const PumpOperation op = pumpOperation(m_state, model, [this](const QString &code) {
        // Catalogue lookups happen only when the pump code changes; m_curveCode and m_curveParams
        // cache the last one, with empty parameters for a code not found.
        if (code != m_curveCode) {
            const std::optional<CatalogueProduct> product = findProduct(code);
            m_curveCode = code;
            m_curveParams = product ? product->params : QString();
        }
        return m_curveParams;
    });
    QString duty;
    // The duty point line appears only when the duty is met; it gives flow, head and the number of
    // pumps.
    if (op.duty.status == DutyStatus::Met)
        duty = u"Tesisattaki çalışma noktası: "_s +
               num::formatFloat(u"#,##0.##"_s, op.duty.point.flow) + u" m³/saat, "_s +
               num::formatFloat(u"#,##0.##"_s, op.duty.point.head) + u" mSS ("_s +
               QString::number(op.pumps) + u" pompa)"_s;
    // Each warning is escaped and shown bold red, separated by line breaks from what comes before.
    const QStringList warnings = dutyWarnings(m_state, op);
    for (const QString &w : warnings)
        duty += (duty.isEmpty() ? u""_s : u"<br>"_s) + u"<font color=\"#c00000\"><b>"_s +
                w.toHtmlEscaped() + u"</b></font>"_s;
    // The label is hidden when there is neither a duty point nor a warning.
    dutyPointLabel->setText(duty);
    dutyPointLabel->setVisible(!duty.isEmpty());
}

// Recomputes the required head from the current state rather than reading the label, and writes
// nothing when it is above the box's range.
void PoolCalculationWindow::writeRequiredHead()
{
    const HeadForBox forBox = headForPumpBox(headLossModel(m_state).requiredHead);
    if (forBox.aboveRange)
        return;
    {
        // The guard is closed before refresh runs, so refresh reads the state after the whole
        // edit.
        CalculationState::UpdateGuard guard(m_state);
        m_state.editBox(BoxName::cePB, forBox.value);
    }
    refresh();
}

void PoolCalculationWindow::editHeadLoss()
{
    // The dialog edits a copy of the settings; the state changes only after acceptance.
    HydraulicSettings settings = m_state.hydraulicSettings();
    bool accepted = false;
    // A head-loss editor function set on the window takes precedence over the dialog.
    if (m_headLossEditor) {
        accepted = m_headLossEditor(settings);
    } else {
        // Returns the items of the first list definition with the given name, or none.
        auto itemsOf = [](const QString &list) {
            for (const ListDef &l : listDefinitions()) {
                if (l.name == list)
                    return l.items;
            }
            return QStringList();
        };
        const CalculationState &state = m_state;
        HeadLossDialog dialog(
            settings,
            [&state](const HydraulicSettings &s) {
                // The dialog's preview computes the model on a copy of the state with the trial
                // settings, so the real state stays untouched while the user experiments; the
                // reference to state lives as long as the dialog.
                CalculationState copy = state;
                copy.setHydraulicSettings(s);
                return headLossModel(copy);
            },
            m_state.params().hasSkimmers(), itemsOf(ListName::cbFiltre),
            itemsOf(ListName::cbIsitici), this);
        accepted = dialog.exec() == QDialog::Accepted;
        settings = dialog.settings();
    }
    // On rejection neither the state nor the window changes.
    if (!accepted)
        return;
    m_state.setHydraulicSettings(settings);
    refresh();
}

// Builds the summary as an HTML table: one row per pool with surface, volume and perimeter, a bold
// totals row after a rule when there are totals, then overflow, construction and filter, then the
// method text.
void PoolCalculationWindow::refreshSummary()
{
    const PoolSummary sum = m_state.summary();
    QString html = u"<table cellspacing=\"0\" cellpadding=\"2\">"_s;
    // Every cell is escaped; bold rows wrap each cell in b tags.
    const auto row = [](const PoolSummaryRow &r, bool bold) {
        const QString b = bold ? u"<b>"_s : QString(), e = bold ? u"</b>"_s : QString();
        return u"<tr><td>"_s + b + r.label.toHtmlEscaped() + e +
               u"</td><td align=\"right\">&nbsp;&nbsp;"_s + b + r.surface.toHtmlEscaped() + e +
               u"</td><td align=\"right\">&nbsp;&nbsp;"_s + b + r.volume.toHtmlEscaped() + e +
               u"</td><td align=\"right\">&nbsp;&nbsp;"_s + b + r.perimeter.toHtmlEscaped() + e +
               u"</td></tr>"_s;
    };
    for (const PoolSummaryRow &r : sum.rows)
        html += row(r, false);
    if (sum.hasTotals) {
        html += u"<tr><td colspan=\"4\"><hr/></td></tr>"_s;
        html += row(sum.totals, true);
    }
    const auto item = [](const QString &caption, const QString &value) {
        return u"<tr><td>"_s + caption.toHtmlEscaped() + u"</td><td colspan=\"3\"><b>"_s +
               value.toHtmlEscaped() + u"</b></td></tr>"_s;
    };
    html += u"<tr><td colspan=\"4\">&nbsp;</td></tr>"_s;
    html += item(u"Taşma Sistemi"_s, sum.overflowText);
    html += item(u"Havuz Türü"_s, sum.constructionText);
    html += item(u"Filtre Türü"_s, sum.filterText);
    // The method text is escaped first and its CRLF pairs turned into breaks afterwards, so the
    // inserted breaks are not escaped.
    html += u"</table><p style=\"color:#000080\">"_s +
            sum.methodText.toHtmlEscaped().replace(u"\r\n"_s, u"<br/>"_s) + u"</p>"_s;
    m_summary->setText(html);
}

void PoolCalculationWindow::refreshStepList()
{
    // The previous flag is kept and restored because this also runs inside refresh, which must
    // stay guarded until it ends.
    const bool was = m_refreshing;
    m_refreshing = true;
    // Only as many rows as both the list and the texts have are updated; item i belongs to section
    // i + 1.
    const QStringList texts = m_state.stepListTexts();
    for (int i = 0; i < stepList->count() && i < texts.size(); ++i) {
        QListWidgetItem *item = stepList->item(i);
        item->setText(texts.at(i));
        item->setData(StepListDelegate::VisibleRole, m_state.sectionVisible(i + 1));
        item->setData(StepListDelegate::DoneRole, m_state.sectionDone(i + 1));
    }
    // Setting the current row here raises currentRowChanged, which the flag keeps from being taken
    // as a click.
    stepList->setCurrentRow(m_state.currentSection() - 1);
    backButton->setEnabled(m_state.backEnabled());
    nextButton->setEnabled(m_state.nextEnabled());
    stepList->viewport()->update();
    m_refreshing = was;
}

// --------------------------------------------------------------------------
// Navigation

void PoolCalculationWindow::goToSection(int index, bool onlyIfVisible)
{
    // A hidden section is not entered; refreshing the step list puts the selection back on the
    // current section.
    if (onlyIfVisible && !m_state.sectionVisible(index + 1)) {
        refreshStepList(); // a hidden section snaps back to the current one
        return;
    }
    m_state.goToSection(index, onlyIfVisible);
    refreshStepList();
    showCurrentSection(true, isVisible());
}

// Switches to the current section's page and scrolls its panel to the top, 6 pixels above the
// panel's top edge.
void PoolCalculationWindow::showCurrentSection(bool scroll, bool focus)
{
    const int n = m_state.currentSection();
    QWidget *panel = m_panels.value(n);
    if (!panel)
        return;
    const int page = m_panelPage.value(n);
    pages->setCurrentIndex(page);
    if (scroll) {
        QScrollArea *area = m_pageScrolls.at(page);
        // Activating the layout first gives the panel its position before the scroll bar is set.
        area->widget()->layout()->activate();
        area->verticalScrollBar()->setValue(panel->y() - 6);
        // The scroll range follows the page's layout, which may still be pending.
        QTimer::singleShot(0, area,
                           [area, panel] { area->verticalScrollBar()->setValue(panel->y() - 6); });
    }
    if (focus)
        panel->setFocus(Qt::OtherFocusReason);
}

// Focuses the section's declared focus control (a box or list), else the list or field of the
// "Diğerleri" steps, else the section's first visible, enabled button.
void PoolCalculationWindow::focusSectionControl(int section)
{
    if (!isVisible())
        return;
    QWidget *target = nullptr;
    const QString name = wizardSection(section).focusControl;
    if (!name.isEmpty()) {
        target = m_boxes.value(name);
        if (!target)
            target = m_lists.value(name);
    }
    // The steps of "Diğerleri" start at their list or search field.
    const QHash<int, QWidget *> others{{wizard::ProductList, productGrid},
                                       {wizard::GroupProducts, groupFindEdit},
                                       {wizard::Mechanical, mechanicalGrid},
                                       {wizard::Electrical, electricalGrid},
                                       {wizard::UserItems, userGroupEdit}};
    if (!target)
        target = others.value(section);
    if (!target) {
        // The first enabled button of the section (on its current tab).
        for (QPushButton *b : m_panels.value(section)->findChildren<QPushButton *>()) {
            if (b->isVisible() && b->isEnabled()) {
                target = b;
                break;
            }
        }
    }
    // Nothing gets focus when the target is hidden.
    if (target && target->isVisible())
        target->setFocus(Qt::OtherFocusReason);
}

// The visibility is read before moving, so focus only follows when the section was actually
// entered.
void PoolCalculationWindow::stepClicked(int row)
{
    if (row < 0)
        return;
    const bool visible = m_state.sectionVisible(row + 1);
    goToSection(row, true);
    if (visible)
        focusSectionControl(row + 1);
}

// Back and Next only move when the state allows it, so the Page Up and Page Down keys obey the
// same rule as the buttons.
void PoolCalculationWindow::backClicked()
{
    if (!m_state.backEnabled())
        return;
    m_state.back();
    refreshStepList();
    showCurrentSection(true, isVisible());
}

void PoolCalculationWindow::nextClicked()
{
    if (!m_state.nextEnabled())
        return;
    m_state.next();
    refreshStepList();
    showCurrentSection(true, isVisible());
}

// Walks up from the object to this window and returns the first "section" property it finds, or 0
// when there is none.
int PoolCalculationWindow::sectionOf(QObject *o) const
{
    for (QObject *p = o; p && p != this; p = p->parent()) {
        const QVariant v = p->property("section");
        if (v.isValid())
            return v.toInt();
    }
    return 0;
}

// Marks the section of a focused or clicked widget as current without scrolling or refocusing,
// since the user is already there; hidden sections and the current one are ignored.
void PoolCalculationWindow::selectSectionOf(QObject *o)
{
    const int n = sectionOf(o);
    if (n <= 0 || n == m_state.currentSection() || !m_state.sectionVisible(n))
        return;
    m_state.goToSection(n - 1, false);
    refreshStepList();
}

// --------------------------------------------------------------------------
// User changes

void PoolCalculationWindow::boxEdited(const QString &name, double value)
{
    // Ignored while refresh writes values, so that only user edits reach the state.
    if (m_refreshing)
        return;
    {
        CalculationState::UpdateGuard guard(m_state);
        m_state.editBox(name, value);
    }
    refresh();
}

void PoolCalculationWindow::listChosen(const QString &name, int index)
{
    // The same guard and pattern as boxEdited, for lists and check boxes.
    if (m_refreshing)
        return;
    {
        CalculationState::UpdateGuard guard(m_state);
        m_state.chooseListItem(name, index);
    }
    refresh();
}

void PoolCalculationWindow::textEdited(const QString &name, const QString &text)
{
    // Called from the text fields' editingFinished and from addressEdited; the state takes the
    // text and the window refreshes.
    m_state.editText(name, text);
    refresh();
}

void PoolCalculationWindow::offerDateEdited(const QDate &date)
{
    // refresh sets the date with signals blocked; the flag covers any other change while
    // refreshing.
    if (m_refreshing)
        return;
    m_state.editOfferDate(date);
    refresh();
}

void PoolCalculationWindow::addressEdited(QPlainTextEdit *memo)
{
    // The memo's line breaks become CRLF again, as stored: "a\nb" becomes "a\r\nb"; only a text
    // that differs from the stored one is sent.
    QString text = memo->toPlainText();
    text.replace(u"\n"_s, u"\r\n"_s);
    if (text != m_state.text(memo->objectName()))
        textEdited(memo->objectName(), text);
}

void PoolCalculationWindow::exchangeFileClicked(offers::ExchangeKind kind, bool reading)
{
    // Reading refreshes only when it succeeds; writing leaves the window as it is.
    if (reading) {
        if (offers::readOtherItemsFile(m_state, kind))
            refresh();
    } else {
        offers::writeOtherItemsFile(m_state, kind);
    }
}

void PoolCalculationWindow::tabChosen(const QString &strip, int index)
{
    // The state's chosen tab changes, and refresh shows the result.
    m_state.chooseTab(strip, index);
    refresh();
}

void PoolCalculationWindow::pressCommand(const QString &buttonName)
{
    // Unknown button names are ignored; a picture request from the command shows the flow scheme
    // picture from the data folder under its caption.
    const WizardButton *button = findWizardButton(m_state, buttonName);
    if (!button)
        return;
    {
        CalculationState::UpdateGuard guard(m_state);
        pressWizardButton(m_state, *button, [this](int tag, const QString &caption) {
            showPicture(flowSchemePicture(m_dataFolder, tag), caption, this);
        });
    }
    refresh();
}

void PoolCalculationWindow::chooseSlot(int slot)
{
    // The signal goes out before the selection runs; a chooseSlot service replaces the program's
    // own selection.
    Q_EMIT slotRequested(slot);
    {
        CalculationState::UpdateGuard guard(m_state);
        if (m_services.chooseSlot)
            m_services.chooseSlot(m_state, slot, this);
        else
            runProgramSelection(m_state, slot);
    }
    refresh();
}

namespace
{

// The report's clicks as the window answers them: the line dialog TFHEDIT,
// the services for product pages and the line tables.
class WindowClickHandler final : public offers::ReportClickHandler
{
public:
    // Passes the report's click requests to the line dialog, the product page service and the
    // work-line editing; it holds references only and lives for one reportLinkClicked call.
    WindowClickHandler(QWidget *window, pool::CalculationState &state,
                       const CalculationWindowServices &services)
        : m_window(window), m_state(state), m_services(services)
    {
    }
    std::optional<offers::LineEditValues> editLine(const offers::LineEditRequest &request) override
    {
        offers::LineEditDialog::Options options;
        options.title = request.title;
        options.priceCaption = request.priceCaption;
        options.quantityCaption = request.quantityCaption;
        options.lineDiscounts = request.lineDiscounts;
        options.quantityLocked = request.quantityLocked;
        options.unitLocked = request.unitLocked;
        offers::LineEditDialog dialog(options, m_window);
        dialog.setValues(request.values);
        // A cancelled dialog returns no values, so the click changes nothing.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.values();
    }
    void showProductPage(const QString &code) override
    {
        // Without a productPage service the click does nothing.
        if (m_services.productPage)
            m_services.productPage(code);
    }
    bool editTableLine(bool electrical, int row) override
    {
        if (m_services.editTableLine)
            return m_services.editTableLine(m_window, electrical, row);
        // Without an editTableLine service the work line is edited directly; that function takes a
        // one-based row, hence row + 1.
        return offers::editWorkLine(m_state,
                                    electrical ? offers::WorkLines::Electrical
                                               : offers::WorkLines::Mechanical,
                                    row + 1, m_window);
    }

private:
    QWidget *m_window;
    pool::CalculationState &m_state;
    const CalculationWindowServices &m_services;
};

} // namespace

void PoolCalculationWindow::reportLinkClicked(HtmlViewer *viewer, const QString &href)
{
    WindowClickHandler handler(this, m_state, m_services);
    // The window refreshes only when the click asks for a rebuild; an anchor "#x" then scrolls the
    // clicked viewer to "x".
    const offers::ReportClickResult result = offers::handleReportClick(m_state, href, handler);
    if (!result.rebuild)
        return;
    refresh();
    if (viewer && result.anchor.startsWith(u'#'))
        viewer->scrollToAnchor(result.anchor.mid(1));
}

void PoolCalculationWindow::showReport(const QList<QStringList> &documents)
{
    // QList::value gives an empty document for a viewer without one.
    for (int i = 0; i < reportViewers.size(); ++i)
        reportViewers.at(i)->setLines(documents.value(i));
    // The pipe report tab follows the same visibility as in refresh.
    reportTabs->setTabVisible(4, m_state.isVisible(ControlName::tabBoruCaplari));
}

// --------------------------------------------------------------------------
// Events

bool PoolCalculationWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Handles events for all children: products are read the first time the product grid is shown,
    // keys navigate, focus and clicks select sections, leaving a memo commits its address, and a
    // double click on an empty grid adds a line.
    switch (event->type()) {
    case QEvent::Show:
        if (watched == productGrid)
            ensureProducts();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Key combinations with Ctrl or Alt are left to their widgets.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        // The product list takes every key itself (Page Up and Down scroll it),
        // also one it passes on to its parents (an empty list does): the
        // same event then reaches them.
        static const QEvent *productListKey = nullptr;
        // The event pointer is remembered so the same event, when passed on to the grid's parents,
        // is recognised and left alone below.
        if (productGrid && (watched == productGrid || watched == productGrid->viewport())) {
            productListKey = event;
            break;
        }
        if (event == productListKey)
            break;
        // Enter on a group with subgroups opens or closes it.
        if (watched == groupTree && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (QTreeWidgetItem *item = groupTree->currentItem(); item && item->childCount() > 0)
                item->setExpanded(!item->isExpanded());
            // Enter on the group tree is always consumed, even on an item without children.
            return true;
        }
        // Page Up and Page Down step through the wizard from any other widget.
        if (key->key() == Qt::Key_PageUp) {
            backClicked();
            return true;
        }
        if (key->key() == Qt::Key_PageDown) {
            nextClicked();
            return true;
        }
        // Enter moves focus on from a line edit, a check box or a combo box whose popup is closed;
        // an open popup keeps Enter to pick its item, and other widgets keep their own Enter
        // handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto *combo = qobject_cast<QComboBox *>(watched)) {
                if (combo->view() && combo->view()->isVisible())
                    break;
            } else if (!qobject_cast<QLineEdit *>(watched) && !qobject_cast<QCheckBox *>(watched)) {
                break;
            }
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Focusing a widget selects its section, except while refresh moves focus.
        if (!m_refreshing)
            selectSectionOf(watched);
        break;
    case QEvent::FocusOut:
        // An address goes to the calculation when its memo is left.
        for (QPlainTextEdit *memo : {customerAddressMemo, poolAddressMemo}) {
            if (memo && watched == memo)
                addressEdited(memo);
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on an empty work-line list adds a line.
        for (const offers::WorkLines lines :
             {offers::WorkLines::Mechanical, offers::WorkLines::Electrical}) {
            QTableWidget *grid = workLineGrid(lines);
            // Only an empty grid's viewport opens a new line; on a grid with rows,
            // cellDoubleClicked handles the click.
            if (grid && watched == grid->viewport() && grid->rowCount() == 0) {
                workLineOpen(lines, -1);
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
        // A press on a label or a panel selects that section, since neither usually takes focus.
        if (qobject_cast<QLabel *>(watched) || watched->property("section").isValid())
            selectSectionOf(watched);
        break;
    default:
        break;
    }
    // Every event that is not consumed above goes on to the default handling.
    return QDialog::eventFilter(watched, event);
}

void PoolCalculationWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show scrolls to the current section and focuses its panel.
    showCurrentSection(true, true);
}

void PoolCalculationWindow::loadAnother()
{
    // Once closing has been agreed, a second request does nothing.
    if (m_closing)
        return;
    // Clearing focus first makes a pending edit finish, so its value is in the state before the
    // state is asked about closing.
    if (QWidget *f = focusWidget())
        f->clearFocus();
    // When the state refuses to close, the window stays open and refreshes to show the current
    // state.
    if (!m_state.requestClose()) {
        refresh();
        return;
    }
    m_closing = true;
    // m_closing lets closeEvent accept without asking again; the dialog ends with
    // LoadAnotherResult for whoever opened it.
    done(LoadAnotherResult);
}

void PoolCalculationWindow::reject()
{
    // Escape and other rejects go through close(), so the state is asked as with "Kapat".
    close();
}

void PoolCalculationWindow::closeEvent(QCloseEvent *event)
{
    // Set by loadAnother or an earlier accepted close; the state is not asked a second time.
    if (m_closing) {
        event->accept();
        return;
    }
    // Leave the box being edited first, so that its value counts.
    if (QWidget *f = focusWidget())
        f->clearFocus();
    if (!m_state.requestClose()) {
        event->ignore();
        refresh();
        return;
    }
    m_closing = true;
    event->accept();
    // After the state agrees, the dialog ends with the rejected result.
    QDialog::reject();
}

// --------------------------------------------------------------------------
// "Diğerleri": group tree, product list, user items, work lines

namespace
{

// A row of captioned controls in a section panel.
QHBoxLayout *otherRow(QWidget *panel)
{
    // Adds a row with the section's side margins at the end of the panel's column; the panel's
    // layout must be a QVBoxLayout.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    static_cast<QVBoxLayout *>(panel->layout())->addLayout(row);
    return row;
}

QPushButton *otherButton(QWidget *parent, const QString &caption, const QString &name)
{
    // Buttons of "Diğerleri" are not auto-default, so Enter in the fields does not press them.
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the five "Diğerleri" sections: product finder, group tree, mechanical and electrical work
// lines, and user items.
void PoolCalculationWindow::buildOtherItems()
{
    using offers::WorkLines;

    // 31 The product list, found by code or by name.
    QWidget *p = m_panels.value(wizard::ProductList);
    {
        QHBoxLayout *row = otherRow(p);
        productFindEdit = new QLineEdit(p);
        productFindEdit->setObjectName(u"edUrunBul"_s);
        productOrderList = new QComboBox(p);
        productOrderList->setObjectName(u"cbUrunBul"_s);
        productOrderList->addItems({u"Koda göre"_s, u"Tanıma Göre"_s});
        row->addWidget(new QLabel(u"Bul"_s, p));
        row->addWidget(productFindEdit, 1);
        row->addWidget(productOrderList);
    }
    productGrid = new QTableView(p);
    productGrid->setObjectName(u"dbgUrunler"_s);
    // The model is owned by the grid and empty until ensureProducts reads the catalogue the first
    // time the grid is shown or the find field is typed in.
    productGrid->setModel(new ProductListModel(productGrid));
    productGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    productGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    productGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    productGrid->verticalHeader()->hide();
    productGrid->horizontalHeader()->setStretchLastSection(true);
    productGrid->setMinimumHeight(220);
    {
        auto *wrap = otherRow(p);
        wrap->addWidget(productGrid);
    }
    {
        QHBoxLayout *row = otherRow(p);
        productQuantityBox = otherNumber(p, u"ceUrunMik"_s, 2);
        productAddButton = otherButton(p, u"EKLE"_s, u"btnUrunEkle"_s);
        row->addWidget(new QLabel(u"Miktar"_s, p));
        row->addWidget(productQuantityBox);
        row->addWidget(productAddButton);
        row->addStretch(1);
    }
    connect(productFindEdit, &QLineEdit::textEdited, this,
            &PoolCalculationWindow::productFindEdited);
    connect(productOrderList, &QComboBox::activated, this,
            &PoolCalculationWindow::productOrderChosen);
    // Any quantity change re-evaluates whether "EKLE" can add the product.
    connect(productQuantityBox, &QDoubleSpinBox::valueChanged, this,
            &PoolCalculationWindow::refreshOtherItems);
    connect(productAddButton, &QPushButton::clicked, this,
            &PoolCalculationWindow::productAddClicked);

    // 32 The catalogue's group tree.
    p = m_panels.value(wizard::GroupProducts);
    {
        QHBoxLayout *row = otherRow(p);
        groupFindEdit = new QLineEdit(p);
        groupFindEdit->setObjectName(u"edGrupBul"_s);
        row->addWidget(new QLabel(u"Grup Bul"_s, p));
        row->addWidget(groupFindEdit, 1);
    }
    groupTree = new QTreeWidget(p);
    groupTree->setObjectName(u"TV"_s);
    groupTree->setHeaderHidden(true);
    groupTree->setMinimumHeight(240);
    otherRow(p)->addWidget(groupTree);
    {
        QHBoxLayout *row = otherRow(p);
        groupChooseButton = otherButton(p, u"SEÇ"_s, u"btnDigerSec"_s);
        groupProductLabel = new CaptionLabel(p);
        groupProductLabel->setObjectName(u"lbDigerUrun"_s);
        row->addWidget(groupChooseButton);
        row->addWidget(groupProductLabel, 1);
    }
    {
        QHBoxLayout *row = otherRow(p);
        groupQuantityBox = otherNumber(p, u"ceMiktar"_s, 2);
        groupUnitLabel = new QLabel(p);
        groupUnitLabel->setObjectName(u"lbDigerBirim"_s);
        groupUnitLabel->setMinimumWidth(50);
        groupVatBox = otherNumber(p, u"ceDigerKDV"_s, 2);
        groupAddButton = otherButton(p, u"EKLE"_s, u"btnDigerEkle"_s);
        row->addWidget(new QLabel(u"Miktar"_s, p));
        row->addWidget(groupQuantityBox);
        row->addWidget(groupUnitLabel);
        row->addWidget(new QLabel(u"KDV (%)"_s, p));
        row->addWidget(groupVatBox);
        row->addWidget(groupAddButton);
        row->addStretch(1);
    }
    connect(groupFindEdit, &QLineEdit::textEdited, this, &PoolCalculationWindow::groupFindEdited);
    connect(groupTree, &QTreeWidget::currentItemChanged, this,
            &PoolCalculationWindow::refreshOtherItems);
    connect(groupChooseButton, &QPushButton::clicked, this,
            &PoolCalculationWindow::groupChooseClicked);
    // The group item's quantity follows the box on every change; the VAT rate below follows it
    // without a refresh, since it does not affect any button.
    connect(groupQuantityBox, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        m_groupItem.quantity = v;
        refreshOtherItems();
    });
    connect(groupVatBox, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { m_groupItem.vatRate = v; });
    connect(groupAddButton, &QPushButton::clicked, this, &PoolCalculationWindow::groupAddClicked);

    // 33-34 Mechanical and electrical work lines.
    buildWorkLines(m_panels.value(wizard::Mechanical), WorkLines::Mechanical);
    buildWorkLines(m_panels.value(wizard::Electrical), WorkLines::Electrical);

    // 35 Items the user defines.
    p = m_panels.value(wizard::UserItems);
    {
        QHBoxLayout *row = otherRow(p);
        userDescriptionEdit = new QLineEdit(p);
        userDescriptionEdit->setObjectName(u"edDiger"_s);
        userDescriptionEdit->setMaxLength(255);
        row->addWidget(new QLabel(u"Tanımı"_s, p));
        row->addWidget(userDescriptionEdit, 1);
    }
    {
        QHBoxLayout *row = otherRow(p);
        userQuantityBox = otherNumber(p, u"ceMik1"_s, 2);
        // The unit field and the VAT box start from the user item's current values.
        userUnitEdit = new QLineEdit(m_userItem.unit, p);
        userUnitEdit->setObjectName(u"edBirim1"_s);
        userUnitEdit->setMaxLength(10);
        userUnitEdit->setFixedWidth(70);
        row->addWidget(new QLabel(u"Miktar"_s, p));
        row->addWidget(userQuantityBox);
        row->addWidget(new QLabel(u"Birim"_s, p));
        row->addWidget(userUnitEdit);
        row->addStretch(1);
    }
    {
        QHBoxLayout *row = otherRow(p);
        userPriceBox = otherNumber(p, u"ceFiyat1"_s, 2);
        userPriceLabel = new QLabel(p);
        userPriceLabel->setObjectName(u"lbFiyat1"_s);
        userVatBox = otherNumber(p, u"ceuserkdv"_s, 2);
        userVatBox->setValue(m_userItem.vatRate);
        row->addWidget(userPriceLabel);
        row->addWidget(userPriceBox);
        row->addWidget(new QLabel(u"KDV (%)"_s, p));
        row->addWidget(userVatBox);
        row->addStretch(1);
    }
    {
        QHBoxLayout *row = otherRow(p);
        userGroupEdit = new QLineEdit(p);
        userGroupEdit->setObjectName(u"edGrup1"_s);
        userGroupEdit->setMaxLength(120);
        userGroupButton = otherButton(p, u"Seç"_s, u"btnUserGrup"_s);
        row->addWidget(new QLabel(u"Grup"_s, p));
        row->addWidget(userGroupEdit, 1);
        row->addWidget(userGroupButton);
    }
    {
        QHBoxLayout *row = otherRow(p);
        userSubgroupEdit = new QLineEdit(p);
        userSubgroupEdit->setObjectName(u"edGrup2"_s);
        userSubgroupEdit->setMaxLength(120);
        userAddButton = otherButton(p, u"EKLE"_s, u"btnDiger"_s);
        row->addWidget(new QLabel(u"Alt Grup"_s, p));
        row->addWidget(userSubgroupEdit, 1);
        row->addWidget(userAddButton);
    }
    // Every change in any user field rebuilds the whole user item from all fields and re-evaluates
    // its add button.
    for (QLineEdit *e : {userDescriptionEdit, userUnitEdit, userGroupEdit, userSubgroupEdit})
        connect(e, &QLineEdit::textChanged, this, &PoolCalculationWindow::userFieldsEdited);
    for (QDoubleSpinBox *b : {userQuantityBox, userPriceBox, userVatBox})
        connect(b, &QDoubleSpinBox::valueChanged, this, &PoolCalculationWindow::userFieldsEdited);
    connect(userGroupButton, &QPushButton::clicked, this,
            &PoolCalculationWindow::userGroupClicked);
    connect(userAddButton, &QPushButton::clicked, this, &PoolCalculationWindow::userAddClicked);
    // The user items can be written to or read from an exchange file.
    fileButtons(p, userItemFiles, offers::ExchangeKind::CalculationItems,
                u"Kullanıcı tarafından tanımlanan elemanları dosyaya kaydet"_s,
                u"Kullanıcı tarafından tanımlanan elemanları dosyadan yükle"_s);
}

// Builds one work-line grid with its add, edit and delete buttons, its single-line check box and
// its exchange file buttons; the grid is filled from the matching memory table.
QWidget *PoolCalculationWindow::buildWorkLines(QWidget *panel, offers::WorkLines lines)
{
    const bool mechanical = lines == offers::WorkLines::Mechanical;
    auto *grid = new QTableWidget(0, 5, panel);
    grid->setObjectName(mechanical ? u"DBGrid1"_s : u"DBGrid2"_s);
    grid->setHorizontalHeaderLabels(
        {u"Tanımı"_s, u"Miktar"_s, u"Birim"_s, u"Fiyat (€)"_s, u"KDV (%)"_s});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setMinimumHeight(130);
    (mechanical ? mechanicalGrid : electricalGrid) = grid;
    otherRow(panel)->addWidget(grid);

    WorkLineButtons &b = mechanical ? mechanicalButtons : electricalButtons;
    b.add = otherButton(panel, u"Ekle"_s, mechanical ? u"btnmekekle"_s : u"btnelkekle"_s);
    b.edit = otherButton(panel, u"Düzelt"_s, mechanical ? u"btnmekduzelt"_s : u"btnelkduzelt"_s);
    b.remove = otherButton(panel, u"Sil"_s, mechanical ? u"btnmeksil"_s : u"btnelksil"_s);
    QHBoxLayout *row = otherRow(panel);
    row->addWidget(b.add);
    row->addWidget(b.edit);
    row->addWidget(b.remove);
    row->addStretch(1);
    checkRow(panel, u"Tek Kalem Yaz"_s, mechanical ? ListName::cbMekanikTek : ListName::cbElkTek);
    fileButtons(panel, mechanical ? mechanicalFiles : electricalFiles,
                mechanical ? offers::ExchangeKind::MechanicalLines
                           : offers::ExchangeKind::ElectricalLines,
                u"Tüm Kalemleri bir dosyaya kaydet"_s, u"kalemleri dosyadan oku"_s);

    connect(b.add, &QPushButton::clicked, this, [this, lines] { workLineOpen(lines, -1); });
    // Edit needs a current row; without one nothing opens.
    connect(b.edit, &QPushButton::clicked, this, [this, lines] {
        const int row = workLineGrid(lines)->currentRow();
        if (row >= 0)
            workLineOpen(lines, row);
    });
    connect(b.remove, &QPushButton::clicked, this, [this, lines] { workLineDelete(lines); });
    // A double click opens the current line, or a new one on an empty list.
    connect(grid, &QTableWidget::cellDoubleClicked, this,
            [this, lines](int row, int) { workLineOpen(lines, row); });
    // The grid's current line is the table's current line.
    connect(grid, &QTableWidget::currentCellChanged, this, [this, lines](int row) {
        if (row >= 0)
            offers::workLineTable(lines).setRecNo(row);
        refreshOtherItems();
    });
    // The initial fill's refreshOtherItems returns at once, because the user item buttons are only
    // created later in buildOtherItems.
    refreshWorkLines(lines);
    return grid;
}

void PoolCalculationWindow::loadGroupTree()
{
    // The group nodes must list each parent before its children: items.at(n.parent) needs the
    // parent item to have been appended already.
    m_groupNodes = catalogue::groupTreeOf(catalogue::catalogueGroups(catalogueStore()));
    groupTree->clear();
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < m_groupNodes.size(); ++i) {
        const catalogue::GroupNode &n = m_groupNodes.at(i);
        QTreeWidgetItem *item = n.parent >= 0 ? new QTreeWidgetItem(items.at(n.parent))
                                              : new QTreeWidgetItem(groupTree);
        item->setText(0, n.caption);
        // Each item stores its node index, which currentGroupNode and groupFindEdited use to find
        // the node.
        item->setData(0, Qt::UserRole, i);
        items.append(item);
    }
    groupTree->expandAll();
    // The first group becomes current, which enables "SEÇ" through currentItemChanged.
    if (!items.isEmpty())
        groupTree->setCurrentItem(items.first());
}

void PoolCalculationWindow::ensureProducts()
{
    // Reads at most once, and only with a data folder and a connected catalogue store.
    if (m_productsRead || m_dataFolder.isEmpty() || !catalogueStore().isConnected())
        return;
    loadProducts();
    refreshOtherItems();
}

void PoolCalculationWindow::loadProducts()
{
    // The flag is set before reading so that a re-entrant call does not read again; the order
    // list's first item ("Koda göre") asks for lines sorted by code.
    m_productsRead = true;
    m_products = catalogue::catalogueLines(catalogueStore(), productOrderList->currentIndex() == 0);
    // The model is given the new list again so the view resets to its new row count.
    static_cast<ProductListModel *>(productGrid->model())
        ->setProducts(&m_products, pool::usesExportPrices(m_state));
    if (!m_products.isEmpty())
        productGrid->selectRow(0);
}

const catalogue::GroupNode *PoolCalculationWindow::currentGroupNode() const
{
    // The returned pointer points into m_groupNodes and stays valid until the tree is loaded
    // again.
    const QTreeWidgetItem *item = groupTree->currentItem();
    if (!item)
        return nullptr;
    const int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < m_groupNodes.size() ? &m_groupNodes.at(i) : nullptr;
}

int PoolCalculationWindow::currentProductRow() const
{
    const QModelIndex index = productGrid->currentIndex();
    // -1 when nothing is current or the current row lies past the list.
    return index.isValid() && index.row() < m_products.size() ? index.row() : -1;
}

QTableWidget *PoolCalculationWindow::workLineGrid(offers::WorkLines lines) const
{
    return lines == offers::WorkLines::Mechanical ? mechanicalGrid : electricalGrid;
}

void PoolCalculationWindow::refreshWorkLines(offers::WorkLines lines)
{
    // Does nothing until the grid has been built.
    QTableWidget *grid = workLineGrid(lines);
    if (!grid)
        return;
    const MemoryTable &table = offers::workLineTable(lines);
    // Prices as the table shows them: "#.##", in the electrical table "0.00".
    const QString priceFormat =
        lines == offers::WorkLines::Mechanical ? u"#.##"_s : u"0.00"_s;
    const int current = grid->currentRow();
    // Blocked so rebuilding does not raise currentCellChanged, which would move the table's
    // record.
    const QSignalBlocker block(grid);
    grid->setRowCount(table.recordCount());
    for (int r = 0; r < table.recordCount(); ++r) {
        const offers::LineItem l = offers::lineItemAt(table, r);
        // Descriptions show their CRLF pairs as spaces, so each line fits one grid row.
        const QStringList cells{QString(l.description).replace(u"\r\n"_s, u" "_s),
                                num::formatFloat(u"#.##"_s, l.quantity), l.unit,
                                num::formatFloat(priceFormat, l.unitPrice),
                                num::formatFloat(u"#.##"_s, l.vatRate)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Quantity, price and VAT (columns 1, 3 and 4) are right-aligned.
            if (c == 1 || c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    // The table's record wins when it is in range; otherwise the former row is kept, clamped to
    // the last one. With 3 records, no record and former row 5: row 2. An empty table gives -1 and
    // no selection.
    const int row = table.recNo() >= 0 && table.recNo() < table.recordCount()
                        ? table.recNo()
                        : qMin(current, table.recordCount() - 1);
    if (row >= 0)
        grid->selectRow(row);
    refreshOtherItems();
}

void PoolCalculationWindow::refreshOtherItems()
{
    if (!userAddButton) // the step is still being built
        return;
    // "SEÇ" needs a current group; the add buttons ask the offers rules about their items, and the
    // product add also needs a current row.
    groupChooseButton->setEnabled(currentGroupNode() != nullptr);
    groupAddButton->setEnabled(offers::groupAddEnabled(m_groupItem));
    productAddButton->setEnabled(offers::finderAddEnabled(m_products.size(),
                                                          productQuantityBox->value()) &&
                                 currentProductRow() >= 0);
    userAddButton->setEnabled(offers::userAddEnabled(m_userItem));
    // The user price caption depends on the state, as does the price basis of the product list.
    userPriceLabel->setText(offers::priceCaption(m_state));
    static_cast<ProductListModel *>(productGrid->model())
        ->setExportPrices(pool::usesExportPrices(m_state));
    for (const offers::WorkLines lines :
         {offers::WorkLines::Mechanical, offers::WorkLines::Electrical}) {
        const WorkLineButtons &b =
            lines == offers::WorkLines::Mechanical ? mechanicalButtons : electricalButtons;
        // Edit and delete need a current row in their grid.
        const bool any = workLineGrid(lines)->currentRow() >= 0;
        b.edit->setEnabled(any);
        b.remove->setEnabled(any);
    }
}

void PoolCalculationWindow::groupFindEdited(const QString &text)
{
    // Text that matches no group leaves the current item unchanged.
    const int i = catalogue::findGroupNode(m_groupNodes, text);
    if (i < 0)
        return;
    // The tree is searched for the item carrying the found node index, which is then selected and
    // scrolled into view.
    for (QTreeWidgetItemIterator it(groupTree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == i) {
            groupTree->setCurrentItem(*it);
            groupTree->scrollToItem(*it);
            return;
        }
    }
}

void PoolCalculationWindow::groupChooseClicked()
{
    const catalogue::GroupNode *node = currentGroupNode();
    if (!node)
        return;
    {
        // Chooses a product of the group into m_groupItem; its product caption, unit and VAT rate
        // are then shown.
        CalculationState::UpdateGuard guard(m_state);
        offers::chooseGroupProduct(m_state, *node, m_groupItem);
    }
    groupProductLabel->setCaption(m_groupItem.product);
    groupUnitLabel->setText(m_groupItem.unit);
    {
        // Setting the box would otherwise write the same rate back through valueChanged.
        const QSignalBlocker block(groupVatBox);
        groupVatBox->setValue(m_groupItem.vatRate);
    }
    refresh();
}

void PoolCalculationWindow::groupAddClicked()
{
    // The item takes the boxes' current values before it is added.
    m_groupItem.quantity = groupQuantityBox->value();
    m_groupItem.vatRate = groupVatBox->value();
    {
        CalculationState::UpdateGuard guard(m_state);
        offers::addGroupItem(m_state, m_groupItem);
    }
    {
        // The quantity the item holds after adding is shown again without the signal writing it
        // back into the item.
        const QSignalBlocker block(groupQuantityBox);
        groupQuantityBox->setValue(m_groupItem.quantity);
    }
    groupProductLabel->setCaption(m_groupItem.product);
    // The unit label is cleared after each addition.
    groupUnitLabel->clear();
    refresh();
}

void PoolCalculationWindow::productFindEdited(const QString &text)
{
    // Typing is the other way the products get read, in case the grid has not been shown yet.
    ensureProducts();
    const int row =
        offers::findCatalogueLine(m_products, text, productOrderList->currentIndex() == 0);
    if (row < 0)
        return;
    productGrid->selectRow(row);
    productGrid->scrollTo(productGrid->model()->index(row, 0));
}

void PoolCalculationWindow::productOrderChosen(int)
{
    // The chosen product's code is remembered so it can be selected again after reloading in the
    // new order.
    const int row = currentProductRow();
    const QString code = row >= 0 ? m_products.at(row).code : QString();
    // loadProducts selects row 0; the loop below moves the selection to the remembered code when
    // it is still there.
    loadProducts();
    for (int r = 0; r < m_products.size(); ++r) {
        if (m_products.at(r).code == code) {
            productGrid->selectRow(r);
            productGrid->scrollTo(productGrid->model()->index(r, 0));
            break;
        }
    }
    refreshOtherItems();
}

void PoolCalculationWindow::productAddClicked()
{
    const int row = currentProductRow();
    // The same rules that enable "EKLE" are checked again before adding.
    if (row < 0 || !offers::finderAddEnabled(m_products.size(), productQuantityBox->value()))
        return;
    {
        CalculationState::UpdateGuard guard(m_state);
        offers::addFinderProduct(m_state, m_products.at(row), productQuantityBox->value());
    }
    refresh();
}

void PoolCalculationWindow::userFieldsEdited()
{
    // The user item mirrors all seven fields each time any of them changes.
    m_userItem.description = userDescriptionEdit->text();
    m_userItem.quantity = userQuantityBox->value();
    m_userItem.unit = userUnitEdit->text();
    m_userItem.price = userPriceBox->value();
    m_userItem.vatRate = userVatBox->value();
    m_userItem.group = userGroupEdit->text();
    m_userItem.subgroup = userSubgroupEdit->text();
    refreshOtherItems();
}

void PoolCalculationWindow::userGroupClicked()
{
    // The chooser starts at the first choice; a cancel changes nothing.
    const QStringList choices = offers::userGroupChoices(m_groupNodes);
    const std::optional<int> chosen = GroupChooserDialog::choose(choices, 0, this);
    if (!chosen)
        return;
    offers::chooseUserGroup(choices, *chosen, m_userItem);
    // Signals are blocked so that setting the edits does not rebuild the item from the fields
    // while they are half updated.
    const QSignalBlocker a(userGroupEdit), b(userSubgroupEdit);
    userGroupEdit->setText(m_userItem.group);
    userSubgroupEdit->setText(m_userItem.subgroup);
    refreshOtherItems();
}

void PoolCalculationWindow::userAddClicked()
{
    // The item is read from the fields again before adding, so it holds what is shown.
    userFieldsEdited();
    {
        CalculationState::UpdateGuard guard(m_state);
        // When the addition fails, the function returns before clearing the fields or refreshing.
        if (!offers::addUserItem(m_state, m_userItem))
            return;
    }
    {
        // After adding, the description is cleared and the price box shows the item's price, with
        // signals blocked so the item itself is not rebuilt from the fields.
        const QSignalBlocker a(userDescriptionEdit), b(userPriceBox);
        userDescriptionEdit->clear();
        userPriceBox->setValue(m_userItem.price);
    }
    refresh();
}

void PoolCalculationWindow::workLineOpen(offers::WorkLines lines, int row)
{
    // A row past the table's end is treated as -1, which the dialog takes as a new line.
    if (row >= offers::workLineTable(lines).recordCount())
        row = -1;
    offers::openWorkLineDialog(m_state, lines, row, this);
    refresh();
}

void PoolCalculationWindow::workLineDelete(offers::WorkLines lines)
{
    MemoryTable &table = offers::workLineTable(lines);
    const int row = workLineGrid(lines)->currentRow();
    // Nothing is deleted unless the grid has a current row that the table accepts as its record.
    if (row < 0 || !table.setRecNo(row))
        return;
    table.remove();
    refresh();
}
