/*
 * Builds and drives the catalogue's main window. Actions are shared by the menus and the tool bar,
 * a group tree panel has a type-ahead filter, and a text viewer shows generated pages while
 * sharing the client area with a slideshow. Pages are built from a CatalogueSource that is opened
 * on first use, stored in pageText and shown by loadViewer. Each navigation calls addHistory,
 * which records only while recording is on, and replayHistory reruns the same views and actions.
 * The slideshow cycles as timer, slideTick, transition, transitionFinished, timer. Modal tools
 * pause it around themselves, and updateHost gives the updater the steps to close, reopen and
 * redraw the catalogue.
 */
#include "app/mainwindow.h"

#include "app/calculationsession.h"
#include "catalogue/cataloguesource.h"
#include "catalogue/pages.h"
#include "catalogue/search.h"
#include "catalogue/ui/toolpicture.h"
#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "foundation/settings.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/settingsdialog.h"
#include "offers/ui/calculationfilechooser.h"
#include "offers/ui/pipepricewindow.h"
#include "proforma/ui/proformaopen.h"
#include "online/updateapplier.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/installsettings.h"
#include "units/ui/unitconversionwindow.h"
#include "widgets/htmlwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <type_traits>

using namespace Qt::StringLiterals;
using namespace catalogue;

namespace
{

// setInfo puts this before every status text, so info() returns it as well.
const QString kInfoPrefix = u"  "_s;
const QString kTitleGroups = u"Ürün Grupları"_s;
const QString kTitleAll = u"Tüm Ürünler"_s;
const QString kTitleNew = u"Yeni Ürünler"_s;
const QString kNoWeb = u"İNTERNET bağlantısı kurulamadı."_s;
const QString kNoMail = u"Elektronik posta için bağlantı kurulamadı."_s;
// Width in pixels given to the tree panel whenever the splitter is laid out for it.
constexpr int kTreePanelWidth = 225;

} // namespace

// ---------------------------------------------------------------------------
// Main window

MainWindow::MainWindow(UrlOpener openUrl, QWidget *parent)
    : QMainWindow(parent), m_openUrl(std::move(openUrl))
{
    setObjectName(u"TFMAIN"_s);
    setWindowTitle(u"ORVAK Fiyat Kataloğu ve Hesap - 2008"_s);
    setMinimumSize(755, 530);

    createActions();
    createMenus();
    createToolBar();
    createClient();

    // Web and mail commands follow appState().webAvailable at construction; openWebAddress and
    // startMail check it again and beep when it is false.
    const bool web = appState().webAvailable;
    m_actWeb->setEnabled(web);
    m_actMail->setEnabled(web);

    // The timer only spaces the pictures: slideTick stops it and transitionFinished starts it
    // again.
    m_slideTimer.setInterval(kSlideshowIntervalMs);
    connect(&m_slideTimer, &QTimer::timeout, this, &MainWindow::slideTick);
    connect(m_slide, &SlidePicture::transitionFinished, this, &MainWindow::transitionFinished);

    loadPictureList();
    loadGroupTree();
    // This runs after loadGroupTree, which clears dataReady when the tree file is missing. The
    // private message item is hidden only when the data is ready and stays visible otherwise.
    if (appState().dataReady)
        m_actOzelMesaj->setVisible(false);
    installUnitConversionShortcut(this);
    updateHistoryButtons();
}

MainWindow::~MainWindow() = default;

void MainWindow::createActions()
{
    // Each action gets its tool picture by index and a tooltip without the '&' mnemonic marker.
    // Passing nullptr instead of a slot makes the action disabled and unconnected.
    auto make = [this](const QString &text, int picture, auto slot) {
        auto *a = new QAction(QIcon(toolPicture(picture)), text, this);
        a->setToolTip(QString(text).remove(QLatin1Char('&')));
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>)
            connect(a, &QAction::triggered, this, slot);
        else
            a->setEnabled(false); // the tool's window is not part of the program yet
        return a;
    };
    // The groups view with node 0, the root, whose page selectNode reads from the group HTML file.
    m_actUrunGruplari = make(kTitleGroups, 14, [this] { showView(GroupsView, 0); });
    m_actTumUrunler = make(kTitleAll, 7, [this] {
        showView(AllProductsView);
        addHistory(HistoryKind::AllProducts, u"0"_s, kTitleAll);
    });
    m_actYeniUrunler = make(kTitleNew, 23, [this] {
        showView(NewProductsView);
        addHistory(HistoryKind::NewProducts, u"0"_s, kTitleNew);
    });
    m_actBul = make(u"Bul"_s, 6, [this] {
        // startSearch takes the search list and the typed text and returns the words to search.
        // The combo's entries are then rebuilt from m_searchItems and the words are put back as
        // its text.
        const QString words = startSearch(m_searchItems, m_searchField->currentText());
        m_searchField->clear();
        m_searchField->addItems(m_searchItems);
        m_searchField->setCurrentText(words);
        if (!words.isEmpty())
            search(words);
    });
    // A new session is made on every click, with the program services plus a product page hook,
    // and its loading texts go to the status bar. runModal keeps the slideshow paused for the
    // whole session.
    m_actHavuzHesaplari = make(u"Havuz Hesapları"_s, 8, [this] {
        runModal([this] {
            CalculationSession::Services services = CalculationSession::programServices();
            services.window.productPage = [this](const QString &c) { showProductPage(c); };
            CalculationSession(this, [this](const QString &t) { setInfo(t); }, services)
                .startNew();
        });
    });
    m_actProforma = make(u"Proforma Fatura"_s, 9,
                         [this] {
                             runModal([this] {
                                 openProformaEditor(
                                     this, [this](const QString &c) { showProductPage(c); });
                             });
                         });
    // back() reports whether the selection moved; only then is the newly selected entry replayed.
    m_actGeri = make(u"Geri"_s, 10, [this] {
        if (m_history.back())
            replayHistory(m_history.selected());
    });
    m_actTarihce = make(u"Tarihçe"_s, 11, [this] { showHistoryWindow(); });
    m_actIleri = make(u"İleri"_s, 12, [this] {
        if (m_history.forward())
            replayHistory(m_history.selected());
    });
    // Created disabled and unconnected; the online window connects and enables it once it exists.
    m_actOnline = make(u"ORVAK &Online"_s, 13, nullptr);
    m_actWeb = make(u"ORVAK'ın Web Sitesine bağlan"_s, 15,
                    [this] { openWebAddress(installSettings().webSite); });
    m_actMail = make(u"ORVAK'a e-posta yolla"_s, 16,
                     [this] { startMail(installSettings().email, kToolbarMailSubject); });
    m_actHakkinda =
        make(u"Hakkında"_s, 17, [this] { runModal([this] { showAbout(this); }); });
    // F10 opens the about box, F1 the help and Alt+F4 ends the program through the close check.
    m_actHakkinda->setShortcut(Qt::Key_F10);
    m_actPencereyiKapat = make(u"Pencereyi kapat"_s, 18, [this] { closeView(); });
    m_actPencereyiKapat->setEnabled(false);
    m_actYardim = make(u"Yardım"_s, 19, [] { showHelp(); });
    m_actYardim->setShortcut(Qt::Key_F1);
    m_actCikis = make(u"Çıkış"_s, 20, [this] { close(); });
    m_actCikis->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    m_actAyarlar =
        make(u"Ayarlar"_s, 21, [this] { runModal([this] { editSettings(this); }); });
    m_actBoruFiyatlari = make(u"Boru Fiyatları"_s, 22,
                              [this] { runModal([this] { offers::editPipePrices(this); }); });
    // Uses the same tool picture as the mail command.
    m_actOzelMesaj = make(u"&Size Özel Mesaj"_s, 16, nullptr);
    m_actDosyadanGuncelle =
        make(u"&Dosyadan güncelle"_s, 13, [this] { updateFromFile(); });
    m_actBirimDonusum =
        make(u"Birim Dönüşümü"_s, 21, [this] { showUnitConversion(this); });
}

void MainWindow::createMenus()
{
    QMenu *islemler = menuBar()->addMenu(u"İşle&mler"_s);
    islemler->addAction(m_actUrunGruplari);
    islemler->addAction(m_actTumUrunler);
    islemler->addAction(m_actYeniUrunler);
    islemler->addSeparator();
    islemler->addAction(m_actAyarlar);
    islemler->addAction(m_actBoruFiyatlari);
    islemler->addAction(m_actBirimDonusum);
    islemler->addAction(m_actHavuzHesaplari);
    islemler->addAction(m_actProforma);
    islemler->addSeparator();
    islemler->addAction(m_actCikis);
    QMenu *internet = menuBar()->addMenu(u"İ&nternet"_s);
    internet->addAction(m_actOnline);
    internet->addAction(m_actOzelMesaj);
    internet->addAction(m_actDosyadanGuncelle);
    QMenu *hakkinda = menuBar()->addMenu(u"Hakkında"_s);
    hakkinda->addAction(m_actYardim);
    hakkinda->addAction(m_actHakkinda);
}

void MainWindow::createToolBar()
{
    QToolBar *tools = addToolBar(u"Araçlar"_s);
    tools->setObjectName(u"tbAraclar"_s);
    tools->setMovable(false);
    tools->setIconSize(QSize(24, 24));
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools->addAction(m_actUrunGruplari);
    tools->addAction(m_actTumUrunler);
    tools->addAction(m_actYeniUrunler);
    tools->addSeparator();
    m_searchField = new QComboBox(tools);
    m_searchField->setEditable(true);
    m_searchField->setMinimumWidth(140);
    m_searchField->setInsertPolicy(QComboBox::NoInsert);
    // Return in the editable combo triggers Bul. A disabled action ignores trigger, so blank text
    // never starts a search.
    connect(m_searchField->lineEdit(), &QLineEdit::returnPressed, m_actBul, &QAction::trigger);
    // "Bul" only while there is something to search for.
    m_actBul->setEnabled(false);
    connect(m_searchField, &QComboBox::editTextChanged, this,
            [this](const QString &text) { m_actBul->setEnabled(!text.trimmed().isEmpty()); });
    tools->addWidget(m_searchField);
    tools->addAction(m_actBul);
    tools->addSeparator();
    tools->addAction(m_actHavuzHesaplari);
    tools->addAction(m_actProforma);
    tools->addSeparator();
    tools->addAction(m_actGeri);
    tools->addAction(m_actTarihce);
    tools->addAction(m_actIleri);
    // Kept so the history window can open under the Tarihçe button; it is null if the tool bar
    // made no tool button for the action.
    m_tarihceButton = qobject_cast<QToolButton *>(tools->widgetForAction(m_actTarihce));
    tools->addSeparator();
    tools->addAction(m_actOnline);
    tools->addAction(m_actWeb);
    tools->addAction(m_actMail);
    tools->addAction(m_actHakkinda);
    tools->addSeparator();
    tools->addAction(m_actPencereyiKapat);
    tools->addAction(m_actYardim);
    tools->addAction(m_actCikis);
}

void MainWindow::createClient()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new QLabel(central);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAutoFillBackground(true);
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::Window, Qt::blue);
    tp.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(tp);
    QFont tf = m_title->font();
    tf.setBold(true);
    // The title is bold and two points larger than the default font.
    tf.setPointSize(tf.pointSize() + 2);
    m_title->setFont(tf);
    m_title->setContentsMargins(0, 3, 0, 3);
    m_title->hide();
    column->addWidget(m_title);

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setChildrenCollapsible(false);
    column->addWidget(m_splitter, 1);

    m_treePanel = new QWidget(m_splitter);
    m_treePanel->setMinimumWidth(100);
    auto *panel = new QVBoxLayout(m_treePanel);
    panel->setContentsMargins(0, 0, 0, 0);
    m_treeView = new QTreeWidget(m_treePanel);
    m_treeView->setHeaderHidden(true);
    m_treeView->setIconSize(QSize(16, 16));
    // setCurrentItem also emits currentItemChanged, so the filter and showView reach selectNode
    // through this connection.
    connect(m_treeView, &QTreeWidget::currentItemChanged, this, [this] { treeSelectionChanged(); });
    panel->addWidget(m_treeView, 1);
    auto *findRow = new QHBoxLayout;
    findRow->setContentsMargins(4, 2, 4, 2);
    findRow->addWidget(new QLabel(u"Bul"_s, m_treePanel));
    m_filter = new QLineEdit(m_treePanel);
    // textEdited is not emitted by setText, so rewriting the text here does not re-enter this
    // handler. The cursor is put back because setText moves it to the end.
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Typed letters are upper-cased the Turkish way.
        const QString upper = toTurkishUpper(text);
        if (upper != text) {
            const int pos = m_filter->cursorPosition();
            m_filter->setText(upper);
            m_filter->setCursorPosition(pos);
        }
        filterChanged(upper);
    });
    findRow->addWidget(m_filter, 1);
    panel->addLayout(findRow);
    m_treePanel->hide();

    auto *client = new QWidget(m_splitter);
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    m_viewer = new MainViewer(client);
    // The browser follows no link itself; every click goes through handleLink.
    m_viewer->setOpenLinks(false);
    m_viewer->setOpenExternalLinks(false);
    m_viewer->document()->setDefaultStyleSheet(u"a { text-decoration: none; }"_s);
    QFont vf(u"Verdana"_s, 10);
    m_viewer->document()->setDefaultFont(vf);
    // The URL is encoded and then percent-decoded, so handleLink gets readable text, for example a
    // product code with Turkish letters.
    connect(m_viewer, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { handleLink(QUrl::fromPercentEncoding(url.toEncoded())); });
    m_slide = new SlidePicture(client);
    // The slideshow and the viewer share the client area; one is shown.
    clientLayout->addWidget(m_slide);
    // The viewer starts hidden, and the slideshow fills the area until a view is opened.
    clientLayout->addWidget(m_viewer);
    m_viewer->hide();

    m_splitter->addWidget(m_treePanel);
    m_splitter->addWidget(client);
    m_splitter->setStretchFactor(1, 1);
    // The client starts with 800 pixels; its stretch factor gives it any extra width.
    m_splitter->setSizes({kTreePanelWidth, 800});
    setCentralWidget(central);

    m_info = new QLabel(this);
    m_info->setTextFormat(Qt::PlainText); // names of restored files among others
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    statusBar()->addWidget(m_info, 1);
    statusBar()->addPermanentWidget(m_progress);
}

catalogue::CatalogueSource *MainWindow::source()
{
    // The source is made on first use over the catalogue store and owned through m_ownSource; each
    // call opens it again if it has been closed.
    if (!m_source) {
        m_ownSource = std::make_unique<CatalogueSource>(catalogueStore());
        m_source = m_ownSource.get();
    }
    if (!m_source->isOpen())
        m_source->open();
    return m_source;
}

int MainWindow::language() const
{
    return appState().catalogueLanguage;
}

catalogue::PageContext MainWindow::pageContext()
{
    // The progress hook gets the position, the maximum and whether the bar should show.
    PageContext ctx{appState().dataFolder, language(), false, {}};
    // Every page and the search move the progress bar while they are built.
    ctx.progress = [this](int position, int maximum, bool visible) {
        // The maximum is at least 1, so a job of zero steps still gives a valid range.
        m_progress->setMaximum(qMax(1, maximum));
        m_progress->setValue(position);
        m_progress->setVisible(visible);
        // repaint draws at once rather than waiting for the event loop, which a long page build
        // does not return to.
        if (visible)
            m_progress->repaint();
    };
    return ctx;
}

void MainWindow::setRandomSource(SlideshowOrder::RandomSource random)
{
    // A new SlideshowOrder starts without a picture count, so the old count is carried over.
    const int count = m_slides.pictureCount();
    m_slides = SlideshowOrder(std::move(random));
    m_slides.setPictureCount(count);
}

void MainWindow::loadPictureList()
{
    // A missing list file gives an empty list, and blank lines are removed, so the count passed to
    // the order matches the names that can be loaded.
    m_pictures = cp1254::readLines(appState().dataFolder + u"jpg/jpg.lst"_s)
                     .value_or(QStringList());
    m_pictures.removeIf([](const QString &s) { return s.trimmed().isEmpty(); });
    m_slides.setPictureCount(int(m_pictures.size()));
}

void MainWindow::loadGroupTree()
{
    // View, item list and model are all cleared first, so a reload after an update starts from
    // nothing.
    m_treeView->setUpdatesEnabled(false);
    m_treeView->clear();
    m_treeItems.clear();
    m_tree.clear();
    const QString path = appState().dataFolder + GroupTree::fileName(language());
    // On failure, updates are switched back on before the error box, the tree stays empty and
    // dataReady is cleared.
    if (!m_tree.load(path)) {
        m_treeView->setUpdatesEnabled(true);
        dialogs().showError(path + u"\r\nbulunamadı."_s);
        appState().dataReady = false;
        return;
    }
    QList<QTreeWidgetItem *> parents;
    // Signals are blocked so building items does not run treeSelectionChanged for each one.
    QSignalBlocker block(m_treeView);
    // One picture per kind of node, shared by every node of that kind.
    QHash<int, QIcon> icons;
    for (const GroupTreeNode &node : m_tree.nodes()) {
        // parents holds the last item at each depth, and cutting it to the node's depth leaves the
        // parent last. This needs nodes in tree order, each at most one level deeper than the one
        // before. For depths 0,1,2,1, the last node cuts the list to one item and hangs under the
        // root.
        parents.resize(node.depth);
        auto *item =
            node.depth == 0 ? new QTreeWidgetItem(m_treeView) : new QTreeWidgetItem(parents.last());
        item->setText(0, node.caption);
        if (node.bold()) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        auto icon = icons.constFind(node.imageIndex());
        if (icon == icons.cend())
            icon = icons.insert(node.imageIndex(), QIcon(toolPicture(node.imageIndex())));
        item->setIcon(0, *icon);
        // UserRole holds the item's index in m_treeItems, which equals the node's index in m_tree,
        // so selectNode can use it directly.
        item->setData(0, Qt::UserRole, int(m_treeItems.size()));
        parents.append(item);
        m_treeItems.append(item);
    }
    // The root is expanded so its first level shows at once.
    if (!m_treeItems.isEmpty())
        m_treeItems.first()->setExpanded(true);
    m_treeView->setUpdatesEnabled(true);
}

void MainWindow::setInfo(const QString &text)
{
    m_info->setText(kInfoPrefix + text);
}

QString MainWindow::info() const
{
    return m_info->text();
}

void MainWindow::loadViewer(const QStringList &lines)
{
    // Relative picture paths in pages resolve against the data folder.
    m_viewer->document()->setBaseUrl(QUrl::fromLocalFile(appState().dataFolder));
    m_viewer->setLines(lines);
}

void MainWindow::hideSlideshow()
{
    m_slide->hide();
    pauseSlideshow();
}

void MainWindow::showView(int view, int nodeIndex)
{
    auto showViewer = [this] { m_viewer->show(); };
    auto titled = [&](const QString &title) {
        m_title->setText(title);
        m_title->show();
    };
    switch (view) {
    case GroupsView:
    case GroupView:
        // The panel setup runs only while the panel is hidden, so returning to the groups view
        // keeps the user's splitter position.
        if (m_treePanel->isHidden()) {
            hideSlideshow();
            titled(kTitleGroups);
            m_treePanel->show();
            // The client gets the rest of the width, but never less than 100.
            m_splitter->setSizes({kTreePanelWidth, qMax(100, m_splitter->width() - 225)});
            setInfo(u"ORVAK Ürün Grupları"_s);
        }
        showViewer();
        m_actPencereyiKapat->setEnabled(true);
        // An out-of-range index just shows the panel. When the node is already current, no change
        // signal would come, so selectNode is called directly; otherwise setCurrentItem reaches it
        // through treeSelectionChanged.
        if (nodeIndex >= 0 && nodeIndex < m_treeItems.size()) {
            if (m_treeView->currentItem() == m_treeItems.at(nodeIndex))
                selectNode(nodeIndex);
            else
                m_treeView->setCurrentItem(m_treeItems.at(nodeIndex));
        }
        break;
    case AllProductsView: {
        titled(kTitleAll);
        hideSlideshow();
        setInfo(kTitleAll);
        m_treePanel->hide();
        showViewer();
        // The page is built through source(), kept in pageText and then shown; its progress shows
        // on the status bar.
        pageText() = buildAllProductsPage(*source(), pageContext());
        loadViewer(pageText());
        m_actPencereyiKapat->setEnabled(true);
        break;
    }
    // Only the slideshow is hidden; the product page itself opens in the separate HTML window.
    case ProductView:
        hideSlideshow();
        break;
    // This only sets the frame; search() fills and shows the viewer.
    case SearchView:
        titled(u"Bul"_s);
        hideSlideshow();
        m_treePanel->hide();
        m_actPencereyiKapat->setEnabled(true);
        break;
    case NewProductsView: {
        titled(kTitleNew);
        hideSlideshow();
        setInfo(kTitleNew);
        m_treePanel->hide();
        showViewer();
        // A missing yeni.html gives an empty page.
        const QStringList lines =
            cp1254::readLines(appState().dataFolder + u"yeni.html"_s)
                .value_or(QStringList());
        loadViewer(lines);
        m_actPencereyiKapat->setEnabled(true);
        break;
    }
    default:
        break;
    }
}

void MainWindow::treeSelectionChanged()
{
    QTreeWidgetItem *item = m_treeView->currentItem();
    if (!item)
        return;
    selectNode(item->data(0, Qt::UserRole).toInt());
}

void MainWindow::selectNode(int index)
{
    // Index 0 is the root: its page is a fixed HTML file in the catalogue language, with
    // [RESIMPATH] replaced by the data folder. Every other node builds a group page from the
    // source.
    if (index < 0 || index >= m_tree.count())
        return;
    const QString folder = appState().dataFolder;
    if (index == 0) {
        const QString name = language() == English ? u"orvakgrupeng.html"_s
                                                   : u"orvakgrup.html"_s;
        QStringList lines = cp1254::readLines(folder + name).value_or(QStringList());
        for (QString &line : lines)
            line.replace(u"[RESIMPATH]"_s, folder);
        pageText() = lines;
        addHistory(HistoryKind::Groups, u"0"_s, kTitleGroups);
    } else {
        CatalogueSource *src = source();
        // A node whose code has no group gives an empty page and empty status text, but still gets
        // a history entry.
        const Group *group = src->groupByCode(m_tree.nodes().at(index).code);
        const QString path = group ? src->groupPath(*group) : QString();
        setInfo(path);
        pageText() = group ? buildGroupPage(*src, pageContext(), group->id) : QStringList();
        // The history key is the node index as text; replayHistory turns it back into a number
        // with safeToInt.
        addHistory(HistoryKind::Group, QString::number(index), path);
    }
    loadViewer(pageText());
}

void MainWindow::filterChanged(const QString &text)
{
    // A caption match moves the current item, which opens the matching node through
    // treeSelectionChanged.
    const int index = m_tree.findCaption(text);
    if (index >= 0 && index < m_treeItems.size())
        m_treeView->setCurrentItem(m_treeItems.at(index));
}

void MainWindow::handleLink(const QString &target)
{
    const LinkAction action = classifyLink(target);
    switch (action.kind) {
    case LinkAction::Group: {
        // A group link whose code is not in the tree does nothing.
        const int index = m_tree.indexOfCode(action.argument);
        if (index >= 0)
            showView(GroupView, index);
        break;
    }
    case LinkAction::Product:
        showProductPage(action.argument);
        break;
    case LinkAction::Mail:
        startMail(action.argument, kPageMailSubject);
        break;
    case LinkAction::Anchor:
        m_viewer->scrollToAnchor(action.argument);
        break;
    case LinkAction::Web:
        openWebAddress(action.argument);
        break;
    case LinkAction::None:
        // Links to files or programs are not followed.
        break;
    }
}

// The product page opens in the HTML window only when it has lines. A history entry is added
// either way, captioned with the name in the catalogue language (English uses index 1), or empty
// when the code is unknown.
void MainWindow::showProductPage(const QString &code)
{
    const PageContext ctx = pageContext();
    CatalogueSource *src = source();
    const QStringList lines = buildProductPage(*src, ctx, code);
    if (!lines.isEmpty()) {
        HtmlWindow *window = htmlWindow();
        window->viewer->document()->setBaseUrl(QUrl::fromLocalFile(appState().dataFolder));
        window->showHtmlWindow(kProductPageCaption, lines);
    }
    const std::optional<Product> product = src->product(code);
    const QString name = product ? product->name[language() == English ? 1 : 0] : QString();
    addHistory(HistoryKind::Product, code, name);
}

HtmlWindow *MainWindow::htmlWindow()
{
    // The window is made once and kept. Its historyStepBack signal steps the history back, and its
    // links come back here.
    if (!m_htmlWindow) {
        m_htmlWindow = new HtmlWindow(this);
        connect(m_htmlWindow, &HtmlWindow::historyStepBack, this, &MainWindow::htmlWindowClosed);
        connect(m_htmlWindow, &HtmlWindow::linkClicked, this, [this](const QString &href) {
            const QString target = QUrl::fromPercentEncoding(href.toUtf8());
            // An anchor moves within the page of that window.
            const LinkAction action = classifyLink(target);
            // Anchors scroll that window's own viewer; any other link goes to handleLink, whose
            // anchor case would scroll the main viewer.
            if (action.kind == LinkAction::Anchor)
                m_htmlWindow->viewer->scrollToAnchor(action.argument);
            else
                handleLink(target);
        });
    }
    return m_htmlWindow;
}

void MainWindow::htmlWindowClosed()
{
    // The history steps back without a replay, and the buttons are then updated.
    m_history.stepBack();
    updateHistoryButtons();
}

void MainWindow::search(const QString &words)
{
    // SearchView sets the title and hides the slideshow first. runSearch reports progress on the
    // status bar; an error is shown, but whatever lines come back are still displayed and
    // recorded.
    showView(SearchView);
    const PageContext ctx = pageContext();
    const SearchResult result =
        runSearch(*source(), ctx, words, [this](const QString &text) { setInfo(text); });
    if (!result.error.isEmpty())
        dialogs().showError(result.error);
    pageText() = result.lines;
    loadViewer(result.lines);
    m_viewer->show();
    m_viewer->setFocus();
    addHistory(HistoryKind::Search, words, u"Arama"_s);
}

void MainWindow::closeView()
{
    // Returns the window to the slideshow and clears the status text and the close command; an
    // HTML window that is showing is hidden but kept.
    m_treePanel->hide();
    m_viewer->hide();
    m_title->hide();
    m_slide->show();
    resumeSlideshow();
    setInfo(QString());
    m_actPencereyiKapat->setEnabled(false);
    if (m_htmlWindow && m_htmlWindow->isVisible())
        m_htmlWindow->hide();
}

void MainWindow::addHistory(HistoryKind kind, const QString &key, const QString &caption)
{
    // Nothing is recorded while recording is off, and in that case the buttons are not updated
    // either.
    if (!m_history.isRecording())
        return;
    m_history.add(kind, key, caption);
    updateHistoryButtons();
}

void MainWindow::updateHistoryButtons()
{
    m_actIleri->setEnabled(m_history.canGoForward());
    m_actGeri->setEnabled(m_history.canGoBack());
    m_actTarihce->setEnabled(m_history.canShowList());
    // An open history window is refilled on each change.
    if (m_historyWindow && m_historyWindow->isVisible())
        m_historyWindow->fill(m_history);
}

void MainWindow::replayHistory(int index)
{
    // When select refuses the index, nothing is replayed.
    if (!m_history.select(index))
        return;
    // The scope is held across the switch, which reruns the same views and actions that call
    // addHistory.
    NavigationHistory::ReplayScope replay(m_history);
    const HistoryEntry e = m_history.entry(index);
    updateHistoryButtons();
    switch (e.kind) {
    case HistoryKind::Groups:
        // Groups, all products and new products are replayed through their actions, so they
        // rebuild exactly as on a click.
        m_actUrunGruplari->trigger();
        break;
    case HistoryKind::AllProducts:
        m_actTumUrunler->trigger();
        break;
    case HistoryKind::Group:
        showView(GroupView, safeToInt(e.key));
        break;
    case HistoryKind::Product: {
        // A product is replayed by hiding the slideshow, opening its page and showing the viewer
        // behind it.
        showView(ProductView);
        showProductPage(e.key);
        m_viewer->show();
        break;
    }
    case HistoryKind::Search:
        search(e.key);
        break;
    case HistoryKind::NewProducts:
        m_actYeniUrunler->trigger();
        break;
    }
}

void MainWindow::showHistoryWindow()
{
    // The history window is made once; choosing a row replays that entry.
    if (!m_historyWindow) {
        m_historyWindow = new HistoryWindow(this);
        connect(m_historyWindow, &HistoryWindow::rowChosen, this,
                [this](int row) { replayHistory(row); });
    }
    m_historyWindow->setWindowTitle(u"Tarihçe"_s);
    m_historyWindow->fill(m_history);
    if (m_tarihceButton) {
        // When the button is known, the window opens 2 pixels below its bottom edge.
        const QPoint at = m_tarihceButton->mapToGlobal(QPoint(0, m_tarihceButton->height() + 2));
        m_historyWindow->move(at);
    }
    m_historyWindow->show();
    m_historyWindow->raise();
}

void MainWindow::runCommandLink(const QString &text)
{
    // Command links from the online window are mapped like page links, plus a command for the
    // online window itself; mail is sent without a subject, and there is no anchor case.
    const CommandLink command = parseCommandLink(text);
    switch (command.kind) {
    case CommandLink::Group: {
        const int index = m_tree.indexOfCode(command.argument);
        if (index >= 0)
            showView(GroupView, index);
        break;
    }
    case CommandLink::Online:
        m_actOnline->trigger();
        break;
    case CommandLink::Mail:
        startMail(command.argument, QString());
        break;
    case CommandLink::Product: {
        hideSlideshow();
        showProductPage(command.argument);
        m_viewer->show();
        break;
    }
    case CommandLink::Web:
        openWebAddress(command.argument);
        break;
    case CommandLink::None:
        break;
    }
}

void MainWindow::setClosePermission(bool allowed)
{
    // The Çıkış command and the close check both follow the permission the online window gives.
    m_actCikis->setEnabled(allowed);
    m_close.setAllowed(allowed);
}

// ---------------------------------------------------------------------------
// Slideshow

void MainWindow::pauseSlideshow()
{
    m_slide->stopTransition();
    m_slideTimer.stop();
}

void MainWindow::resumeSlideshow(bool immediateTick)
{
    // Does nothing while the slideshow is hidden or already waiting. immediateTick shows the next
    // picture at once instead of after the interval.
    if (m_slide->isHidden() || m_slideTimer.isActive())
        return;
    if (immediateTick)
        slideTick();
    else
        m_slideTimer.start();
}

void MainWindow::slideTick()
{
    // The timer stays stopped until the transition ends. A negative picture means none can be
    // shown, and the cycle stays stopped.
    m_slideTimer.stop();
    const int picture = m_slides.nextPicture();
    if (picture < 0)
        return; // no pictures: nothing to show
    m_slide->stopTransition();
    QString name = m_pictures.at(picture).trimmed();
    // Backslashes in the list become slashes, so the names resolve as paths under the data folder.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QPixmap pm(appState().dataFolder + u"jpg/"_s + name);
    m_slide->startTransition(pm, m_slides.nextEffect(picture));
}

void MainWindow::transitionFinished()
{
    // The wait starts again only while the slideshow is visible; a hidden slideshow stays stopped
    // until resumeSlideshow.
    if (m_slide->isVisible())
        m_slideTimer.start();
}

// ---------------------------------------------------------------------------
// Web and mail

bool MainWindow::handOver(const QUrl &url)
{
    // An opener passed to the constructor replaces QDesktopServices; false from either one counts
    // as a failure.
    if (m_openUrl)
        return m_openUrl(url);
    return QDesktopServices::openUrl(url);
}

void MainWindow::openWebAddress(const QString &address)
{
    // Without a web connection, the command only beeps.
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    // An address that webAddressUrl rejects gets the same message as a failed hand-over.
    const std::optional<QUrl> url = webAddressUrl(address);
    if (!url || !handOver(*url))
        dialogs().showInfo(kNoWeb);
}

void MainWindow::startMail(const QString &address, const QString &subject)
{
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    if (!handOver(mailAddressUrl(address, subject)))
        dialogs().showInfo(kNoMail);
}

void MainWindow::runModal(const std::function<void()> &tool)
{
    // The tool runs synchronously between pause and resume, which suits the modal dialogs and
    // sessions passed in.
    pauseSlideshow();
    tool();
    resumeSlideshow();
}

online::FunctionUpdateHost MainWindow::updateHost()
{
    // Each step binds the updater to this window or to the catalogue; the host is built fresh for
    // every update.
    online::FunctionUpdateHost host;
    host.closeCatalogueStep = [] { closeCatalogue(); };
    host.reopenCatalogueStep = [] { openCatalogue(); };
    host.reloadTreeStep = [this] { loadGroupTree(); };
    host.setMainWindowEnabledStep = [this](bool enabled) { setEnabled(enabled); };
    host.setInfoStep = [this](const QString &text) {
        setInfo(text);
        m_info->repaint();
    };
    host.setProgressStep = [this](int percent) {
        m_progress->setRange(0, 100);
        m_progress->setValue(percent);
        // The bar always runs from 0 to 100 here and hides once 100 is reached.
        m_progress->setVisible(percent < 100);
    };
    host.pauseSlideshowStep = [this] { pauseSlideshow(); };
    host.resumeSlideshowStep = [this] { resumeSlideshow(); };
    // Like closeView, but the slideshow stays paused and the HTML window is left as it is; the
    // repaint shows the state at once, before the update works.
    host.prepareForUpdateStep = [this] {
        m_treePanel->hide();
        m_viewer->hide();
        m_title->hide();
        m_slide->show();
        m_actPencereyiKapat->setEnabled(false);
        setInfo(QString());
        repaint();
    };
    return host;
}

void MainWindow::updateFromFile()
{
    online::FunctionUpdateHost host = updateHost();
    online::UpdateApplier(dialogs(), host, settings(), settingsFilePath(), appState().dataFolder)
        .updateFromFile();
    // The bar is hidden afterwards, whatever the update did.
    m_progress->hide();
}

// ---------------------------------------------------------------------------
// Events

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show closes the splash; later shows are passed on unchanged.
    if (m_shown)
        return;
    m_shown = true;
    if (m_splash)
        m_splash->close();
}

bool MainWindow::event(QEvent *event)
{
    // On the first activation only, an application state hook is installed. It pauses the
    // slideshow whenever the program goes inactive, and resumes it on reactivation if this window
    // is active; the first picture is then shown at once.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive) {
                        if (isActiveWindow())
                            resumeSlideshow();
                    } else {
                        pauseSlideshow();
                    }
                });
        resumeSlideshow(true);
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QString message;
    // A transfer of the online window gives way to the close.
    if (!m_close.isAllowed() && m_cancelTransfer)
        m_cancelTransfer();
    // mayClose fills the message that explains a refused close, and the close is ignored.
    if (!m_close.mayClose(&message)) {
        dialogs().showInfo(message);
        event->ignore();
        return;
    }
    // The timer and any running transition are stopped, so no tick fires once the close is
    // accepted.
    m_slideTimer.stop();
    m_slide->stopTransition();
    event->accept();
}
