/*
 * The catalogue's main window, which drives its views, history and slideshow. The constructor sets
 * up actions, menus, a tool bar with a search field, a group tree panel, and a client area where a
 * slideshow picture and an HTML viewer take turns. It then loads the picture list and group tree
 * from the data folder. showView, selectNode, search and showProductPage build the pages and
 * record each visit through addHistory, which adds entries only while the history is recording;
 * replayHistory re-runs an entry inside a ReplayScope. Timer ticks start slideshow transitions,
 * and the end of each transition restarts the timer.
 */
#include "catalogue/ui/mainwindow.h"

#include "app/calculationsession.h"
#include "catalogue/cataloguesource.h"
#include "catalogue/pages.h"
#include "catalogue/search.h"
#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/settingsdialog.h"
#include "offers/ui/dosyaopen.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/installsettings.h"
#include "units/ui/birimdonusum.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QSet>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <type_traits>

using namespace catalogue;

namespace
{

// Two spaces that setInfo puts before every status-bar text.
const QString kInfoPrefix = QStringLiteral("  ");
const QString kTitleGroups = QStringLiteral("Ürün Grupları");
const QString kTitleAll = QStringLiteral("Tüm Ürünler");
const QString kTitleNew = QStringLiteral("Yeni Ürünler");
const QString kNoWeb = QStringLiteral("İNTERNET bağlantısı kurulamadı.");
const QString kNoMail = QStringLiteral("Elektronik posta için bağlantı kurulamadı.");
constexpr int kTreePanelWidth = 225;
constexpr int kTransitionMs = 1200;

// A function-local static, so setUrlOpener can install a replacement before any use; while it is
// empty, handOver falls back to the desktop services.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// Returns whether the URL was handed over: the installed opener's result if one is set, otherwise
// QDesktopServices::openUrl.
bool handOver(const QUrl &url)
{
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

// The whole text of a file of the data folder (Windows-1254) as lines.
QStringList readLines(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    // Splitting on LF and then dropping a trailing CR from each line gives the same lines for CRLF
    // and LF files.
    QStringList lines = cp1254::decode(f.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A final newline would leave one empty last element; removing it makes a file of two lines
    // and a closing newline give two entries, not three.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The HTML window in which product pages open while the window of the
// viewer module is not part of the program.
class ProductWindow : public QDialog
{
public:
    explicit ProductWindow(QWidget *parent) : QDialog(parent)
    {
        resize(640, 480);
        viewer = new QTextBrowser(this);
        // Link clicks are not followed by the browser itself; showProductPage connects
        // anchorClicked to handleLink.
        viewer->setOpenLinks(false);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(viewer);
    }
    QTextBrowser *viewer;
};

} // namespace

// ---------------------------------------------------------------------------
// Web and mail

void setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

void openWebAddress(const QString &address)
{
    // With no web access the command only beeps, with no message.
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    // Only web addresses are handed over: a link text never opens a local
    // file or starts another program.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    // fromUserInput gives a bare host name the http scheme so it passes the check below; inputs
    // that end up with any other scheme are refused.
    const QString scheme = url.scheme().toLower();
    const bool web =
        url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    // A refused scheme and a failed hand-over both end in the same connection message.
    if (!web || !handOver(url))
        dialogs().showInfo(kNoWeb);
}

void startMail(const QString &address, const QString &subject)
{
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address is one path: its own "?" or "&" adds no header fields.
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    if (!subject.isEmpty()) {
        QUrlQuery query;
        // The subject is percent-encoded before it becomes the query value.
        query.addQueryItem(QStringLiteral("subject"),
                           QString::fromLatin1(QUrl::toPercentEncoding(subject)));
        url.setQuery(query);
    }
    if (!handOver(url))
        dialogs().showInfo(kNoMail);
}

// ---------------------------------------------------------------------------
// Slideshow picture

SlidePicture::SlidePicture(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // The animation runs a progress value from 0 to 1 over kTransitionMs (1200 ms); each step
    // stores it and repaints, and paintEvent mixes the old and new pictures by it.
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kTransitionMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
    // On completion the old picture is dropped and transitionFinished is emitted; the main window
    // restarts its slideshow timer from that signal.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        m_previous = QPixmap();
        update();
        emit transitionFinished();
    });
}

void SlidePicture::startTransition(const QPixmap &picture, int effect)
{
    // Ending any running transition first makes the picture now on screen, not a half-mixed frame,
    // the one transitioned from.
    stopTransition();
    m_previous = m_current;
    m_current = picture;
    m_effect = effect;
    m_progress = 0;
    m_animation->start();
}

void SlidePicture::stopTransition()
{
    if (m_animation->state() == QAbstractAnimation::Running) {
        // Ends at once on the new picture; the completion is not reported.
        QSignalBlocker block(m_animation);
        m_animation->stop();
    }
    m_progress = 1;
    m_previous = QPixmap();
    update();
}

bool SlidePicture::isTransitionRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

// Pictures larger than the widget are scaled down, keeping their aspect ratio; smaller ones keep
// their size; either way the result is centred. An 800x600 picture in a 400x400 widget becomes
// 400x300 at (0, 50).
QRect SlidePicture::placed(const QPixmap &pm) const
{
    if (pm.isNull())
        return {};
    QSize size = pm.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void SlidePicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect to = placed(m_current);
    // After the transition, or with no previous picture as on the first tick, only the current
    // picture is drawn.
    if (m_progress >= 1 || m_previous.isNull()) {
        if (!m_current.isNull())
            p.drawPixmap(to, m_current);
        return;
    }
    const QRect from = placed(m_previous);
    const qreal t = m_progress;
    const int w = width();
    const int h = height();
    // Six effect families; the effect number picks the family and its direction.
    switch (m_effect % 6) {
    case 0: // cross fade
        p.drawPixmap(from, m_previous);
        // The new picture's opacity rises with t: at t = 0.25 it is drawn at a quarter over the
        // fully drawn old picture.
        p.setOpacity(t);
        p.drawPixmap(to, m_current);
        break;
    case 1: { // wipe from the left or the right
        p.drawPixmap(from, m_previous);
        const int x = int(w * t);
        // For effect 7, 7 % 6 is 1, a horizontal wipe, and (7 / 6) % 2 is 1, so the wipe opens
        // from the right; effect 1 gives 0 and opens from the left.
        const QRect clip = (m_effect / 6) % 2 ? QRect(w - x, 0, x, h) : QRect(0, 0, x, h);
        p.setClipRect(clip);
        p.drawPixmap(to, m_current);
        break;
    }
    case 2: { // wipe from the top or the bottom
        p.drawPixmap(from, m_previous);
        const int y = int(h * t);
        const QRect clip = (m_effect / 6) % 2 ? QRect(0, h - y, w, y) : QRect(0, 0, w, y);
        p.setClipRect(clip);
        p.drawPixmap(to, m_current);
        break;
    }
    case 3: { // slide in, pushing the old picture out
        const int dx = int(w * t);
        // Both pictures move right by w·t: at t = 0.5 in a 400-wide widget the old one is shifted
        // 200 right and the new one is drawn at -200.
        p.drawPixmap(from.translated(dx, 0), m_previous);
        p.drawPixmap(to.translated(dx - w, 0), m_current);
        break;
    }
    case 4: { // box opening from the centre
        p.drawPixmap(from, m_previous);
        // The box grows from the centre: at t = 0.5 in a 400x300 widget it starts at (100, 75) and
        // is 201x151; the added pixel keeps it non-empty at t = 0.
        const QRect box(QPoint(int(w / 2 * (1 - t)), int(h / 2 * (1 - t))),
                        QSize(int(w * t) + 1, int(h * t) + 1));
        p.setClipRect(box);
        p.drawPixmap(to, m_current);
        break;
    }
    default: { // circle opening from the centre
        p.drawPixmap(from, m_previous);
        QPainterPath circle;
        // The radius reaches half the diagonal at t = 1, so by then the circle covers the corners
        // as well.
        const qreal r = std::hypot(w, h) / 2 * t;
        circle.addEllipse(QPointF(w / 2.0, h / 2.0), r, r);
        p.setClipPath(circle);
        p.drawPixmap(to, m_current);
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// History list window

namespace
{

class HistoryRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Rows are a fixed 24 pixels high, the height of the tool pictures, and 30 pixels wider to
        // make room for the picture.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 30, 24);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto kind = HistoryKind(index.data(Qt::UserRole).toInt());
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, selected ? Qt::black : Qt::white);
        p->drawPixmap(option.rect.left() + 5, option.rect.top(),
                      TFMAIN::toolPicture(TFHISTORY::kindPicture(kind)));
        p->setPen(selected ? QColor(Qt::green) : TFHISTORY::kindColor(kind));
        p->setFont(option.font);
        const QRect text = option.rect.adjusted(30, 3, 0, 0);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }
};

} // namespace

// The history list window: an always-on-top tool window whose double-clicked row closes it and is
// reported through rowChosen.
TFHISTORY::TFHISTORY(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tarihçe"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(360, 300);
    m_list = new QListWidget(this);
    m_list->setItemDelegate(new HistoryRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        close();
        emit rowChosen(row);
    });
}

// Rebuilds one row per history entry, keeping the entry kind in the user role for the delegate,
// and highlights the history's selected entry.
void TFHISTORY::fill(const NavigationHistory &history)
{
    m_list->clear();
    for (int i = 0; i < history.count(); ++i) {
        const HistoryEntry e = history.entry(i);
        auto *item = new QListWidgetItem(e.displayText(), m_list);
        item->setData(Qt::UserRole, int(e.kind));
    }
    m_list->setCurrentRow(history.selected());
}

int TFHISTORY::kindPicture(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::Groups:
    case HistoryKind::Group:
        return 14;
    case HistoryKind::AllProducts:
    case HistoryKind::Product:
        return 7;
    case HistoryKind::Search:
        return 6;
    case HistoryKind::NewProducts:
        return 23;
    }
    return 14;
}

QColor TFHISTORY::kindColor(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::Groups:
        return QColor(0x80, 0, 0); // maroon
    case HistoryKind::AllProducts:
        return Qt::red;
    case HistoryKind::Group:
        return QColor(0, 0, 0x80); // navy
    case HistoryKind::Product:
    case HistoryKind::NewProducts:
        return Qt::blue;
    case HistoryKind::Search:
        return QColor(0x80, 0, 0x80); // purple
    }
    return Qt::black;
}

// ---------------------------------------------------------------------------
// Main window

QPixmap TFMAIN::toolPicture(int index)
{
    // Drawn pictures: a coloured tile with a short sign, one per command.
    struct Sign {
        QColor color;
        const char *text;
    };
    static const Sign signs[] = {
        {QColor(0x30, 0x60, 0xa0), "?"}, {QColor(0x30, 0x60, 0xa0), "?"},
        {QColor(0x80, 0x00, 0x00), "■"}, {QColor(0x00, 0x00, 0x80), "▪"},
        {QColor(0x40, 0x40, 0xa0), "·"}, {QColor(0x00, 0x80, 0x00), "▸"},
        {QColor(0x80, 0x00, 0x80), "B"}, {QColor(0xc0, 0x20, 0x20), "Ü"},
        {QColor(0x00, 0x70, 0x90), "H"}, {QColor(0x60, 0x60, 0x20), "P"},
        {QColor(0x20, 0x80, 0x20), "◀"}, {QColor(0x20, 0x80, 0x20), "≡"},
        {QColor(0x20, 0x80, 0x20), "▶"}, {QColor(0x00, 0x50, 0xa0), "O"},
        {QColor(0x80, 0x00, 0x00), "G"}, {QColor(0x00, 0x60, 0xc0), "W"},
        {QColor(0x00, 0x60, 0xc0), "@"}, {QColor(0x50, 0x50, 0x50), "i"},
        {QColor(0x90, 0x30, 0x30), "×"}, {QColor(0x30, 0x60, 0xa0), "?"},
        {QColor(0xa0, 0x00, 0x00), "Ç"}, {QColor(0x50, 0x50, 0x50), "A"},
        {QColor(0x70, 0x50, 0x20), "F"}, {QColor(0x00, 0x00, 0xff), "Y"},
    };
    // An index outside the table is clamped to its first or last entry, so any int yields a
    // picture.
    const Sign &s = signs[qBound(0, index, int(std::size(signs)) - 1)];
    // Each picture is a 24x24 rounded tile in the entry's colour with its sign centred in bold
    // white 14-pixel text.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(s.color);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromUtf8(s.text));
    return pm;
}

TFMAIN::TFMAIN(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("ORVAK Fiyat Kataloğu ve Hesap - 2008"));
    setMinimumSize(755, 530);

    createActions();
    createMenus();
    createToolBar();
    createClient();

    // Web and mail are disabled when appState reports no web access; openWebAddress and startMail
    // check it again when called.
    const bool web = appState().webAvailable;
    m_actWeb->setEnabled(web);
    m_actMail->setEnabled(web);

    m_slideTimer.setInterval(kSlideshowIntervalMs);
    connect(&m_slideTimer, &QTimer::timeout, this, &TFMAIN::slideTick);
    // The timer and transitionFinished work together: a tick stops the timer and starts a
    // transition, and the finished transition starts the timer again.
    connect(m_slide, &SlidePicture::transitionFinished, this, &TFMAIN::transitionFinished);

    loadPictureList();
    // A failed tree load clears dataReady, which leaves the action below visible.
    loadGroupTree();
    if (appState().dataReady)
        m_actOzelMesaj->setVisible(false);
    installUnitConversionShortcut(this);
    updateHistoryButtons();
}

TFMAIN::~TFMAIN() = default;

void TFMAIN::createActions()
{
    // make creates an action with its tool-bar picture and a tool tip without the & marker.
    // Passing nullptr as the slot is detected at compile time and gives a disabled action with no
    // connection.
    auto make = [this](const QString &text, int picture, auto slot) {
        auto *a = new QAction(QIcon(toolPicture(picture)), text, this);
        a->setToolTip(QString(text).remove(QLatin1Char('&')));
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>)
            connect(a, &QAction::triggered, this, slot);
        else
            a->setEnabled(false); // the tool's window is not part of the program yet
        return a;
    };
    // The groups action records no history itself; selectNode adds the entry when the root node's
    // page loads.
    m_actUrunGruplari = make(kTitleGroups, 14, [this] { showView(GroupsView, 0); });
    m_actTumUrunler = make(kTitleAll, 7, [this] {
        showView(AllProductsView);
        addHistory(HistoryKind::AllProducts, QStringLiteral("0"), kTitleAll);
    });
    m_actYeniUrunler = make(kTitleNew, 23, [this] {
        showView(NewProductsView);
        addHistory(HistoryKind::NewProducts, QStringLiteral("0"), kTitleNew);
    });
    m_actBul = make(QStringLiteral("Bul"), 6, [this] {
        // startSearch gets the item list and the typed text and returns the words to search for.
        // The field is refilled from m_searchItems and given back the words, and an empty result
        // starts no search.
        const QString words = startSearch(m_searchItems, m_searchField->currentText());
        m_searchField->clear();
        m_searchField->addItems(m_searchItems);
        m_searchField->setCurrentText(words);
        if (!words.isEmpty())
            search(words);
    });
    m_actHavuzHesaplari = make(QStringLiteral("Havuz Hesapları"), 8, [this] {
        // Tools run through runModal, so the slideshow is paused while they are open and resumed
        // afterwards.
        runModal([this] {
            CalculationSession(this, [this](const QString &t) { setInfo(t); }).startNew();
        });
    });
    m_actProforma = make(QStringLiteral("Proforma Fatura"), 9,
                         [this] { runModal([this] { openProformaRegister(this); }); });
    m_actGeri = make(QStringLiteral("Geri"), 10, [this] {
        // back() and forward() move the history's selection; the newly selected entry is replayed
        // only when they report a move.
        if (m_history.back())
            replayHistory(m_history.selected());
    });
    m_actTarihce = make(QStringLiteral("Tarihçe"), 11, [this] { showHistoryWindow(); });
    m_actIleri = make(QStringLiteral("İleri"), 12, [this] {
        if (m_history.forward())
            replayHistory(m_history.selected());
    });
    m_actOnline = make(QStringLiteral("ORVAK &Online"), 13, nullptr);
    m_actWeb = make(QStringLiteral("ORVAK'ın Web Sitesine bağlan"), 15,
                    [] { openWebAddress(installSettings().webSite); });
    m_actMail = make(QStringLiteral("ORVAK'a e-posta yolla"), 16,
                     [] { startMail(installSettings().email, kToolbarMailSubject); });
    m_actHakkinda =
        make(QStringLiteral("Hakkında"), 17, [this] { runModal([this] { showAbout(this); }); });
    m_actHakkinda->setShortcut(Qt::Key_F10);
    m_actPencereyiKapat = make(QStringLiteral("Pencereyi kapat"), 18, [this] { closeView(); });
    m_actPencereyiKapat->setEnabled(false);
    m_actYardim = make(QStringLiteral("Yardım"), 19, [] { showHelp(); });
    m_actYardim->setShortcut(Qt::Key_F1);
    m_actCikis = make(QStringLiteral("Çıkış"), 20, [this] { close(); });
    m_actCikis->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    m_actAyarlar =
        make(QStringLiteral("Ayarlar"), 21, [this] { runModal([this] { editSettings(this); }); });
    m_actBoruFiyatlari = make(QStringLiteral("Boru Fiyatları"), 22, nullptr);
    m_actOzelMesaj = make(QStringLiteral("&Size Özel Mesaj"), 16, nullptr);
    m_actDosyadanGuncelle = make(QStringLiteral("&Dosyadan güncelle"), 13, nullptr);
    m_actBirimDonusum =
        make(QStringLiteral("Birim Dönüşümü"), 21, [this] { showUnitConversion(this); });
}

void TFMAIN::createMenus()
{
    QMenu *islemler = menuBar()->addMenu(QStringLiteral("İşle&mler"));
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
    QMenu *internet = menuBar()->addMenu(QStringLiteral("İ&nternet"));
    internet->addAction(m_actOnline);
    internet->addAction(m_actOzelMesaj);
    internet->addAction(m_actDosyadanGuncelle);
    QMenu *hakkinda = menuBar()->addMenu(QStringLiteral("Hakkında"));
    hakkinda->addAction(m_actYardim);
    hakkinda->addAction(m_actHakkinda);
}

void TFMAIN::createToolBar()
{
    QToolBar *tools = addToolBar(QStringLiteral("Araçlar"));
    tools->setObjectName(QStringLiteral("tbAraclar"));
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
    // Return in the search field triggers the Bul action, the same path as its tool button.
    connect(m_searchField->lineEdit(), &QLineEdit::returnPressed, m_actBul, &QAction::trigger);
    tools->addWidget(m_searchField);
    tools->addAction(m_actBul);
    tools->addSeparator();
    tools->addAction(m_actHavuzHesaplari);
    tools->addAction(m_actProforma);
    tools->addSeparator();
    tools->addAction(m_actGeri);
    tools->addAction(m_actTarihce);
    tools->addAction(m_actIleri);
    // The history button is kept so showHistoryWindow can place the list just below it.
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

void TFMAIN::createClient()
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
    connect(m_treeView, &QTreeWidget::currentItemChanged, this, [this] { treeSelectionChanged(); });
    panel->addWidget(m_treeView, 1);
    auto *findRow = new QHBoxLayout;
    findRow->setContentsMargins(4, 2, 4, 2);
    findRow->addWidget(new QLabel(QStringLiteral("Bul"), m_treePanel));
    m_filter = new QLineEdit(m_treePanel);
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Typed letters are upper-cased the Turkish way.
        const QString upper = toTurkishUpper(text);
        if (upper != text) {
            // The cursor position is saved and restored because setText moves the cursor to the
            // end.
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
    m_viewer->setOpenLinks(false);
    m_viewer->setOpenExternalLinks(false);
    m_viewer->document()->setDefaultStyleSheet(QStringLiteral("a { text-decoration: none; }"));
    QFont vf(QStringLiteral("Verdana"), 10);
    m_viewer->document()->setDefaultFont(vf);
    connect(m_viewer, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { handleLink(QUrl::fromPercentEncoding(url.toEncoded())); });
    m_slide = new SlidePicture(client);
    // The slideshow and the viewer share the client area; one is shown.
    clientLayout->addWidget(m_slide);
    clientLayout->addWidget(m_viewer);
    // The viewer starts hidden, so the slideshow has the client area at start-up.
    m_viewer->hide();

    m_splitter->addWidget(m_treePanel);
    m_splitter->addWidget(client);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kTreePanelWidth, 800});
    setCentralWidget(central);

    m_info = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    statusBar()->addWidget(m_info, 1);
    statusBar()->addPermanentWidget(m_progress);
}

catalogue::CatalogueSource *TFMAIN::source()
{
    // A CatalogueSource over catalogueStore() is created and owned here only when no source has
    // been set; any call that finds it closed opens it again.
    if (!m_source) {
        m_ownSource = std::make_unique<CatalogueSource>(catalogueStore());
        m_source = m_ownSource.get();
    }
    if (!m_source->isOpen())
        m_source->open();
    return m_source;
}

int TFMAIN::language() const
{
    return appState().catalogueLanguage;
}

void TFMAIN::setRandomSource(SlideshowOrder::RandomSource random)
{
    // Replacing the order resets its cycle, current picture and effect; the picture count is
    // carried over so the loaded list stays in use.
    const int count = m_slides.pictureCount();
    m_slides = SlideshowOrder(std::move(random));
    m_slides.setPictureCount(count);
}

void TFMAIN::loadPictureList()
{
    bool ok = false;
    m_pictures = readLines(appState().dataFolder + QStringLiteral("jpg/jpg.lst"), &ok);
    // Blank lines are dropped, so every index the order returns names a file; a missing list
    // leaves zero pictures, and nextPicture then returns -1.
    m_pictures.removeIf([](const QString &s) { return s.trimmed().isEmpty(); });
    m_slides.setPictureCount(int(m_pictures.size()));
}

void TFMAIN::loadGroupTree()
{
    m_treeView->setUpdatesEnabled(false);
    m_treeView->clear();
    m_treeItems.clear();
    m_tree.clear();
    const QString path = appState().dataFolder + GroupTree::fileName(language());
    if (!m_tree.load(path)) {
        m_treeView->setUpdatesEnabled(true);
        dialogs().showError(path + QStringLiteral("\r\nbulunamadı."));
        appState().dataReady = false;
        return;
    }
    // parents holds the last item at each depth; trimming it to node.depth makes parents.last()
    // the item one level up. For depths 0, 1, 2, 1 the fourth node hangs under the first.
    QList<QTreeWidgetItem *> parents;
    // Blocking signals while filling keeps the tree from calling treeSelectionChanged and loading
    // pages during the build.
    QSignalBlocker block(m_treeView);
    for (const GroupTreeNode &node : m_tree.nodes()) {
        parents.resize(node.depth);
        auto *item =
            node.depth == 0 ? new QTreeWidgetItem(m_treeView) : new QTreeWidgetItem(parents.last());
        item->setText(0, node.caption);
        if (node.bold()) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        item->setIcon(0, QIcon(toolPicture(node.imageIndex())));
        // Each item stores its position in m_treeItems, which matches the node's index in m_tree
        // because both follow the node order.
        item->setData(0, Qt::UserRole, int(m_treeItems.size()));
        parents.append(item);
        m_treeItems.append(item);
    }
    if (!m_treeItems.isEmpty())
        m_treeItems.first()->setExpanded(true);
    m_treeView->setUpdatesEnabled(true);
}

void TFMAIN::setInfo(const QString &text)
{
    m_info->setText(kInfoPrefix + text);
}

QString TFMAIN::info() const
{
    return m_info->text();
}

void TFMAIN::loadViewer(const QStringList &lines)
{
    // The base URL is set before the lines, so relative picture paths in the page resolve against
    // the data folder.
    m_viewer->document()->setBaseUrl(QUrl::fromLocalFile(appState().dataFolder));
    m_viewer->setLines(lines);
}

void TFMAIN::hideSlideshow()
{
    m_slide->hide();
    pauseSlideshow();
}

void TFMAIN::showView(int view, int nodeIndex)
{
    auto showViewer = [this] { m_viewer->show(); };
    auto titled = [&](const QString &title) {
        m_title->setText(title);
        m_title->show();
    };
    switch (view) {
    case GroupsView:
    case GroupView:
        // A hidden panel means the groups view is being entered. Only then are the slideshow
        // hidden, the title set and the panel widths restored.
        if (m_treePanel->isHidden()) {
            hideSlideshow();
            titled(kTitleGroups);
            m_treePanel->show();
            // The 225 matches kTreePanelWidth; the page side gets at least 100 pixels.
            m_splitter->setSizes({kTreePanelWidth, qMax(100, m_splitter->width() - 225)});
            setInfo(QStringLiteral("ORVAK Ürün Grupları"));
        }
        showViewer();
        m_actPencereyiKapat->setEnabled(true);
        if (nodeIndex >= 0 && nodeIndex < m_treeItems.size()) {
            // An item that is already current emits no change when set again, so selectNode is
            // called directly to reload its page.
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
        PageContext ctx{appState().dataFolder, language(), false, {}};
        // Page building reports through the status-bar progress bar: it sets the position, shows
        // or hides the bar, and raises a maximum below 1 to 1.
        ctx.progress = [this](int position, int maximum, bool visible) {
            m_progress->setMaximum(qMax(1, maximum));
            m_progress->setValue(position);
            m_progress->setVisible(visible);
        };
        pageText() = buildAllProductsPage(*source(), ctx);
        loadViewer(pageText());
        m_actPencereyiKapat->setEnabled(true);
        break;
    }
    // The product view only hides the slideshow; callers load the page and show the viewer.
    case ProductView:
        hideSlideshow();
        break;
    case SearchView:
        // The search view leaves the page and the viewer to search(), which loads and shows them.
        titled(QStringLiteral("Bul"));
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
        bool ok = false;
        // A missing yeni.html gives an empty list and so an empty page.
        const QStringList lines =
            readLines(appState().dataFolder + QStringLiteral("yeni.html"), &ok);
        loadViewer(lines);
        m_actPencereyiKapat->setEnabled(true);
        break;
    }
    default:
        break;
    }
}

void TFMAIN::treeSelectionChanged()
{
    QTreeWidgetItem *item = m_treeView->currentItem();
    if (!item)
        return;
    selectNode(item->data(0, Qt::UserRole).toInt());
}

void TFMAIN::selectNode(int index)
{
    if (index < 0 || index >= m_tree.count())
        return;
    const QString folder = appState().dataFolder;
    // Node 0 is the root: its page is a fixed HTML file from the data folder, chosen by language,
    // with [RESIMPATH] replaced by the folder path.
    if (index == 0) {
        bool ok = false;
        const QString name = language() == English ? QStringLiteral("orvakgrupeng.html")
                                                   : QStringLiteral("orvakgrup.html");
        QStringList lines = readLines(folder + name, &ok);
        for (QString &line : lines)
            line.replace(QStringLiteral("[RESIMPATH]"), folder);
        pageText() = lines;
        addHistory(HistoryKind::Groups, QStringLiteral("0"), kTitleGroups);
    } else {
        CatalogueSource *src = source();
        const Group *group = src->groupByCode(m_tree.nodes().at(index).code);
        QString path;
        if (group) {
            QStringList names;
            QSet<int> seen;
            // Walks up through parentId, prepending each group's first name. It stops at a missing
            // parent or at an id already seen, so a parent loop in the data cannot make it run
            // forever. For A > B > C the path reads "A / B / C".
            for (const Group *g = group; g && !seen.contains(g->id);
                 g = src->groupById(g->parentId)) {
                seen.insert(g->id);
                names.prepend(g->name[0]);
            }
            path = names.join(QStringLiteral(" / "));
        }
        setInfo(path);
        PageContext ctx{folder, language(), false, {}};
        pageText() = group ? buildGroupPage(*src, ctx, group->id) : QStringList();
        // A group visit is keyed by its tree index; replayHistory turns that key back into the
        // index for showView.
        addHistory(HistoryKind::Group, QString::number(index), path);
    }
    loadViewer(pageText());
}

void TFMAIN::filterChanged(const QString &text)
{
    const int index = m_tree.findCaption(text);
    // Changing the tree's current item fires currentItemChanged, which loads that node's page.
    if (index >= 0 && index < m_treeItems.size())
        m_treeView->setCurrentItem(m_treeItems.at(index));
}

void TFMAIN::handleLink(const QString &target)
{
    const LinkAction action = classifyLink(target);
    switch (action.kind) {
    case LinkAction::Group: {
        const int index = m_tree.indexOfCode(action.argument);
        // Codes the tree does not know are ignored.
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
    case LinkAction::None:
        // Page anchors move within the page; other links are not followed.
        if (target.startsWith(QLatin1Char('#')))
            m_viewer->scrollToAnchor(target.mid(1));
        break;
    }
}

void TFMAIN::showProductPage(const QString &code)
{
    PageContext ctx{appState().dataFolder, language(), false, {}};
    CatalogueSource *src = source();
    const QStringList lines = buildProductPage(*src, ctx, code);
    // An empty page opens no window, but the product is still looked up and recorded in history
    // below.
    if (!lines.isEmpty()) {
        // An installed HTML window callback takes precedence; otherwise one ProductWindow is
        // created on demand and reused through m_htmlWindow.
        if (m_showHtmlWindow) {
            m_showHtmlWindow(kProductPageCaption, lines);
        } else {
            // dynamic_cast gives null both when there is no window yet and when m_htmlWindow holds
            // another kind of widget; either way a new ProductWindow is made.
            auto *window = dynamic_cast<ProductWindow *>(m_htmlWindow.data());
            if (!window) {
                window = new ProductWindow(this);
                // Closing the product window steps the history back through htmlWindowClosed.
                connect(window, &QDialog::finished, this, &TFMAIN::htmlWindowClosed);
                connect(window->viewer, &QTextBrowser::anchorClicked, this,
                        [this](const QUrl &url) {
                            handleLink(QUrl::fromPercentEncoding(url.toEncoded()));
                        });
                m_htmlWindow = window;
            }
            window->setWindowTitle(kProductPageCaption);
            window->viewer->document()->setBaseUrl(QUrl::fromLocalFile(appState().dataFolder));
            window->viewer->setHtml(lines.join(QLatin1Char('\n')));
            window->show();
            window->raise();
        }
    }
    const std::optional<Product> product = src->product(code);
    // Name index 1 is used for English, 0 otherwise; a code with no product records an empty
    // caption.
    const QString name = product ? product->name[language() == English ? 1 : 0] : QString();
    addHistory(HistoryKind::Product, code, name);
}

void TFMAIN::htmlWindowClosed()
{
    m_history.stepBack();
    updateHistoryButtons();
}

void TFMAIN::search(const QString &words)
{
    // showView(SearchView) sets the title and hides the slideshow and panel before the search
    // reports progress through setInfo.
    showView(SearchView);
    PageContext ctx{appState().dataFolder, language(), false, {}};
    const SearchResult result =
        runSearch(*source(), ctx, words, [this](const QString &text) { setInfo(text); });
    // An error is shown, but the lines that came back are still loaded.
    if (!result.error.isEmpty())
        dialogs().showError(result.error);
    pageText() = result.lines;
    loadViewer(result.lines);
    m_viewer->show();
    m_viewer->setFocus();
    addHistory(HistoryKind::Search, words, QStringLiteral("Arama"));
}

void TFMAIN::closeView()
{
    m_treePanel->hide();
    m_viewer->hide();
    m_title->hide();
    // The picture is shown before resumeSlideshow, which does nothing while it is hidden.
    m_slide->show();
    resumeSlideshow();
    setInfo(QString());
    m_actPencereyiKapat->setEnabled(false);
    if (m_htmlWindow && m_htmlWindow->isVisible())
        m_htmlWindow->hide();
}

void TFMAIN::addHistory(HistoryKind kind, const QString &key, const QString &caption)
{
    if (!m_history.isRecording())
        return;
    m_history.add(kind, key, caption);
    updateHistoryButtons();
}

void TFMAIN::updateHistoryButtons()
{
    m_actIleri->setEnabled(m_history.canGoForward());
    m_actGeri->setEnabled(m_history.canGoBack());
    m_actTarihce->setEnabled(m_history.canShowList());
    // An open history list is refilled so its highlighted row follows the new position.
    if (m_historyWindow && m_historyWindow->isVisible())
        m_historyWindow->fill(m_history);
}

void TFMAIN::replayHistory(int index)
{
    // An index the history does not accept does nothing. The ReplayScope below lasts for the whole
    // switch, across the actions and views it triggers.
    if (!m_history.select(index))
        return;
    NavigationHistory::ReplayScope replay(m_history);
    const HistoryEntry e = m_history.entry(index);
    updateHistoryButtons();
    switch (e.kind) {
    case HistoryKind::Groups:
        m_actUrunGruplari->trigger();
        break;
    case HistoryKind::AllProducts:
        m_actTumUrunler->trigger();
        break;
    case HistoryKind::Group:
        // safeToInt turns the stored key back into the tree index recorded by selectNode.
        showView(GroupView, safeToInt(e.key));
        break;
    case HistoryKind::Product: {
        showView(ProductView);
        showProductPage(e.key);
        // The viewer is shown after the page is handled, because ProductView itself only hides the
        // slideshow.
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

void TFMAIN::showHistoryWindow()
{
    // The list window is created once, owned by the main window and reused; a chosen row replays
    // that history entry.
    if (!m_historyWindow) {
        m_historyWindow = new TFHISTORY(this);
        connect(m_historyWindow, &TFHISTORY::rowChosen, this,
                [this](int row) { replayHistory(row); });
    }
    m_historyWindow->setWindowTitle(QStringLiteral("Tarihçe"));
    m_historyWindow->fill(m_history);
    if (m_tarihceButton) {
        // Places the list 2 pixels below the history button's bottom-left corner.
        const QPoint at = m_tarihceButton->mapToGlobal(QPoint(0, m_tarihceButton->height() + 2));
        m_historyWindow->move(at);
    }
    m_historyWindow->show();
    m_historyWindow->raise();
}

void TFMAIN::runCommandLink(const QString &text)
{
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
        // Product command links also hide the slideshow and show the viewer, so the client area is
        // not left on the slideshow.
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

void TFMAIN::setClosePermission(bool allowed)
{
    // The Exit action and the close guard are changed together, so the menu and a window close
    // agree.
    m_actCikis->setEnabled(allowed);
    m_close.setAllowed(allowed);
}

// ---------------------------------------------------------------------------
// Slideshow

void TFMAIN::pauseSlideshow()
{
    m_slide->stopTransition();
    m_slideTimer.stop();
}

void TFMAIN::resumeSlideshow(bool immediateTick)
{
    // Does nothing while the picture is hidden or the timer is already running. immediateTick
    // shows a picture now instead of after the 5-second interval.
    if (m_slide->isHidden() || m_slideTimer.isActive())
        return;
    if (immediateTick)
        slideTick();
    else
        m_slideTimer.start();
}

void TFMAIN::slideTick()
{
    // The timer stays stopped for the length of the transition; transitionFinished starts it
    // again, so pictures change 5 s after each transition ends.
    m_slideTimer.stop();
    const int picture = m_slides.nextPicture();
    if (picture < 0)
        return; // no pictures: nothing to show
    m_slide->stopTransition();
    QString name = m_pictures.at(picture).trimmed();
    // Backslashes in the list become slashes, so backslash-separated paths load through QPixmap.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QPixmap pm(appState().dataFolder + QStringLiteral("jpg/") + name);
    m_slide->startTransition(pm, m_slides.nextEffect(picture));
}

void TFMAIN::transitionFinished()
{
    // A transition that ends while the picture is hidden does not restart the timer.
    if (m_slide->isVisible())
        m_slideTimer.start();
}

void TFMAIN::runModal(const std::function<void()> &tool)
{
    // The tool runs synchronously between the pause and the resume, so the slideshow does not
    // advance behind a modal dialog.
    pauseSlideshow();
    tool();
    resumeSlideshow();
}

// ---------------------------------------------------------------------------
// Events

void TFMAIN::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show closes the splash window, if one was set.
    if (m_shown)
        return;
    m_shown = true;
    if (m_splash)
        m_splash->close();
}

bool TFMAIN::event(QEvent *event)
{
    // On the first activation the window starts following the application state: the slideshow
    // pauses when the application becomes inactive and resumes when it is active again with this
    // window active. The first picture is shown at once rather than after the interval.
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

void TFMAIN::closeEvent(QCloseEvent *event)
{
    QString message;
    // When the close guard refuses, its message is shown and the window stays open; otherwise the
    // slideshow is stopped before the close is accepted.
    if (!m_close.mayClose(&message)) {
        dialogs().showInfo(message);
        event->ignore();
        return;
    }
    m_slideTimer.stop();
    m_slide->stopTransition();
    event->accept();
}
