/*
 * Runs the online window: it fetches the index over HttpTransfer, shows it as a news tree and a
 * ticker list, and opens or downloads the selected link. A connection timer polls the checker
 * every minute, and a single-shot fetch timer is re-armed from FetchSchedule after each tick and
 * each fetch. m_busy and the refresh button's enabled state gate fetching, showing links and
 * downloading. Offers and messages run as idle steps queued on the event loop. When a message
 * window or the about box is open, the idle steps instead wait for signals that report a change.
 * Every hook is optional and is checked before it is called.
 */
#include "online/ui/onlinewindow.h"

#include "online/indexview.h"
#include "online/ui/downloadwindow.h"
#include "online/ui/messagewindow.h"
#include "online/ui/onlinepicture.h"
#include "online/updatedownload.h"
#include "platform/dialogs.h"

#include <QGuiApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;
using online::IndexView;
using online::OnlineService;
using online::PackageKind;

namespace
{
// Stored on both tree and list items: the link opened by "Göster"/"İndir".
constexpr int kLinkRole = Qt::UserRole;
// Picture index passed to onlinePicture, read back by the delegate when painting.
constexpr int kImageRole = Qt::UserRole + 1;
// One minute between connection checks.
constexpr int kConnectionPollMs = 60000;

// A ticker text: its picture 7 pixels from the left and 5 from the top, the
// text word-wrapped from x 30; white on black when selected, black on white
// otherwise. A row is as high as its wrapped text plus 10 pixels.
class TickerDelegate : public QStyledItemDelegate
{
public:
    explicit TickerDelegate(QListWidget *list) : QStyledItemDelegate(list), m_list(list) {}

    static constexpr int TextLeft = 30;

    // The right edge leaves room for a vertical scroll bar plus 10 pixels; a 400-pixel list with a
    // 17-pixel bar gives a text width of 343. The width never drops below 20.
    QRect textRect(const QRect &row) const
    {
        const int right = m_list->width() - m_list->verticalScrollBar()->sizeHint().width() - 10;
        return QRect(row.left() + TextLeft, row.top() + 5, qMax(20, right - TextLeft), row.height() - 5);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A very tall row keeps the measuring rectangle from cutting the wrapped text short.
        const QRect area = textRect(QRect(0, 0, 0, 100000));
        const QRect used = option.fontMetrics.boundingRect(
            area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        // At least 16 pixels high so the 16-pixel picture fits; 10 more for the margins.
        return {area.right(), qMax(used.height(), 16) + 10};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // save and restore keep this row's pen and font from reaching the next row painted.
        painter->save();
        painter->fillRect(option.rect, selected ? Qt::black : Qt::white);
        painter->drawPixmap(option.rect.left() + 7, option.rect.top() + 5,
                            onlinePicture(index.data(kImageRole).toInt()));
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->setFont(option.font);
        painter->drawText(textRect(option.rect), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    QListWidget *m_list;
};

} // namespace

OnlineWindow::OnlineWindow(OnlineService &service, Hooks hooks, QWidget *parent,
                           std::unique_ptr<ConnectionChecker> checker,
                           online::FetchSchedule::Clock clock)
    : QDialog(parent), m_service(service), m_hooks(std::move(hooks)),
      m_checker(checker ? std::move(checker) : std::make_unique<ConnectionChecker>()),
      m_schedule(std::move(clock))
{
    setObjectName(u"TFDirekt"_s);
    setWindowTitle(u"ORVAK Online...."_s);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setMinimumSize(300, 300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 0);
    // Texts of the index are shown as they are, never as markup.
    m_dateLabel = new QLabel(this);
    m_dateLabel->setTextFormat(Qt::PlainText);
    m_numberLabel = new QLabel(this);
    m_numberLabel->setTextFormat(Qt::PlainText);
    m_numberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_dateLabel);
    top->addStretch(1);
    top->addWidget(m_numberLabel);
    column->addLayout(top);

    m_pages = new QTabWidget(this);
    m_newsTree = new QTreeWidget(m_pages);
    m_newsTree->setObjectName(u"tvDuyurular"_s);
    m_newsTree->setHeaderHidden(true);
    m_pages->addTab(m_newsTree, u"Duyurular"_s);
    m_tickerPage = new QWidget(m_pages);
    auto *tickerLayout = new QVBoxLayout(m_tickerPage);
    tickerLayout->setContentsMargins(0, 0, 0, 0);
    m_tickerList = new QListWidget(m_tickerPage);
    m_tickerList->setObjectName(u"lbKayanYazilar"_s);
    m_tickerList->setWordWrap(true);
    m_tickerList->setItemDelegate(new TickerDelegate(m_tickerList));
    // The rows are measured again when the list changes width.
    m_tickerList->setResizeMode(QListView::Adjust);
    m_tickerList->setUniformItemSizes(false);
    tickerLayout->addWidget(m_tickerList);
    m_pages->addTab(m_tickerPage, u"Kayan Yazılar"_s);
    column->addWidget(m_pages, 1);

    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->hide();
    column->addWidget(m_progress);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    m_refreshButton = new QPushButton(u"Güncelleştir"_s, this);
    m_showButton = new QPushButton(u"Göster"_s, this);
    m_closeButton = new QPushButton(u"Tamam"_s, this);
    buttons->addWidget(m_refreshButton);
    buttons->addWidget(m_showButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    column->addLayout(buttons);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    // The first two panels keep a minimum width; the third, with the fetch status, takes the rest.
    const int widths[3] = {75, 100, 50};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(status);
        m_statusPanels[i]->setTextFormat(Qt::PlainText);
        m_statusPanels[i]->setMinimumWidth(widths[i]);
        status->addWidget(m_statusPanels[i], i == 2 ? 1 : 0);
    }
    column->addWidget(status);
    resize(460, 420);

    connect(m_refreshButton, &QPushButton::clicked, this, &OnlineWindow::fetch);
    connect(m_showButton, &QPushButton::clicked, this, &OnlineWindow::openCurrentLink);
    // "Tamam" hides the window rather than rejecting it, so no running fetch is cancelled.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_newsTree, &QTreeWidget::currentItemChanged, this, &OnlineWindow::updateShowButton);
    connect(m_tickerList, &QListWidget::currentRowChanged, this, &OnlineWindow::updateShowButton);
    connect(m_pages, &QTabWidget::currentChanged, this, &OnlineWindow::updateShowButton);
    connect(m_newsTree, &QTreeWidget::itemDoubleClicked, this, &OnlineWindow::openCurrentLink);
    connect(m_tickerList, &QListWidget::itemDoubleClicked, this, &OnlineWindow::openCurrentLink);
    connect(&m_transfer, &online::HttpTransfer::progress, this, [this](qint64 total, qint64 read) {
        // Negative values count as 0 and larger ones are capped at INT_MAX, which QProgressBar can
        // hold.
        m_progress->setRange(0, int(qBound<qint64>(0, total, qint64(INT_MAX))));
        m_progress->setValue(int(qBound<qint64>(0, read, qint64(INT_MAX))));
    });
    connect(&m_transfer, &online::HttpTransfer::finished, this, &OnlineWindow::fetchEnded);

    // Refresh stays off until checkConnection finds a state that allows a transfer.
    m_refreshButton->setEnabled(false);
    m_statusPanels[0]->setText(m_hooks.browserVersion);
    if (m_hooks.setMessageMenuVisible)
        m_hooks.setMessageMenuVisible(!m_service.message().isEmpty());
    // Shows the index the service already holds, without offers, before any fetch.
    display(false);
    // Single-shot: armTimer restarts it after every tick and every fetch with the schedule's
    // remaining time.
    m_fetchTimer.setSingleShot(true);
    connect(&m_fetchTimer, &QTimer::timeout, this, &OnlineWindow::timerTick);
    m_schedule.start();
    armTimer();
    m_connectionTimer.setInterval(kConnectionPollMs);
    connect(&m_connectionTimer, &QTimer::timeout, this, &OnlineWindow::checkConnection);
    m_connectionTimer.start();
    // Checks once as soon as the event loop runs rather than waiting a full minute.
    QTimer::singleShot(0, this, &OnlineWindow::checkConnection);
}

OnlineWindow::~OnlineWindow()
{
    m_fetchTimer.stop();
    m_connectionTimer.stop();
    // Drops any idle wait connections before the object goes.
    switchIdle(false);
    // Disconnected first so that cancel cannot reach fetchEnded on a window being destroyed.
    m_transfer.disconnect(this);
    m_transfer.cancel();
    if (m_hooks.setClosePermission)
        m_hooks.setClosePermission(true);
}

QString OnlineWindow::statusText(int panel) const
{
    // Panels 0 to 2 exist; any other index gives an empty text.
    return panel >= 0 && panel < 3 ? m_statusPanels[panel]->text() : QString();
}

void OnlineWindow::showWindow()
{
    show();
    raise();
    activateWindow();
}

void OnlineWindow::checkConnection()
{
    const ConnectionState state = m_checker->state();
    // Acts only on a change, so an unchanged state never starts a fetch.
    if (state == m_state)
        return;
    m_state = state;
    m_statusPanels[1]->setText(connectionStateText(state));
    m_refreshButton->setEnabled(mayTransfer(state) && !m_busy);
    updateShowButton();
    // A change to a state that allows transfer, while no fetch runs, fetches at once.
    if (m_refreshButton->isEnabled())
        fetch();
}

void OnlineWindow::fetch()
{
    // The state is read again here, so a click uses the current connection and not the last
    // poll's.
    m_state = m_checker->state();
    m_statusPanels[1]->setText(connectionStateText(m_state));
    // m_busy prevents a second fetch while one is running.
    if (m_busy || !mayTransfer(m_state))
        return;
    m_busy = true;
    m_refreshButton->setEnabled(false);
    m_statusPanels[2]->setText(u"Bağlanılıyor..."_s);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->show();
    if (m_hooks.setClosePermission)
        m_hooks.setClosePermission(false);
    m_transfer.start(m_indexUrl, online::HttpTransfer::IndexLimit);
}

void OnlineWindow::cancelFetch()
{
    if (m_busy)
        m_transfer.cancel();
}

void OnlineWindow::reject()
{
    cancelFetch();
    QDialog::reject();
}

void OnlineWindow::fetchEnded(bool ok)
{
    // Stays false on a failed transfer or a body the service rejects; both count as failures for
    // the schedule.
    bool accepted = false;
    if (ok) {
        accepted = m_service.acceptFetched(m_transfer.body());
        if (accepted) {
            m_tickerList->clear();
            // Only an accepted index is shown, with its offers; otherwise the old view stays.
            display(true);
        }
    }
    if (m_hooks.setClosePermission)
        m_hooks.setClosePermission(true);
    m_progress->hide();
    m_busy = false;
    m_refreshButton->setEnabled(mayTransfer(m_state));
    // A failed transfer shows the connection error; otherwise a failed local copy is reported, or
    // the panel is cleared.
    m_statusPanels[2]->setText(!ok ? u"Bağlantı kurulamadı."_s
                               : m_service.localCopyFailed() ? online::OnlineService::LocalCopyNotWritten
                                                             : QString());
    updateShowButton();
    // The schedule is told whether the fetch failed, and the timer is re-armed with its new
    // remaining time.
    m_schedule.fetchEnded(!accepted);
    armTimer();
    Q_EMIT fetchFinished(accepted);
}

void OnlineWindow::timerTick()
{
    // The schedule decides with m_busy whether this tick fetches; the timer is re-armed either
    // way.
    if (m_schedule.tick(m_busy))
        fetch();
    armTimer();
}

void OnlineWindow::armTimer()
{
    // QTimer takes int milliseconds, so a longer wait is capped at INT_MAX.
    m_fetchTimer.start(int(qMin<qint64>(m_schedule.remaining(), INT_MAX)));
}

void OnlineWindow::display(bool withOffers)
{
    // Controls stay disabled while the tree and list are rebuilt, so no stale item can be opened.
    m_refreshButton->setEnabled(false);
    m_showButton->setEnabled(false);
    m_newsTree->setEnabled(false);
    m_statusPanels[2]->setText(u"Bağlantılar düzenleniyor..."_s);
    m_newsTree->clear();
    m_tickerList->clear();
    // The service prepares the view and says whether the window should pop up.
    const bool popUp = m_service.display(withOffers);
    const IndexView &view = m_service.view();
    m_dateLabel->setText(view.date);
    m_numberLabel->setText(view.number);
    for (const IndexView::NewsMenu &menu : view.news) {
        auto *node = new QTreeWidgetItem(m_newsTree, {menu.caption});
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
        node->setData(0, kImageRole, int(IndexView::MenuImage));
        node->setIcon(0, QIcon(onlinePicture(IndexView::MenuImage)));
        for (const IndexView::NewsEntry &entry : menu.entries) {
            auto *child = new QTreeWidgetItem(node, {entry.text});
            child->setData(0, kLinkRole, entry.link);
            child->setData(0, kImageRole, entry.image);
            child->setIcon(0, QIcon(onlinePicture(entry.image)));
        }
    }
    for (qsizetype i = 0; i < view.ticker.size(); ++i) {
        const IndexView::TickerEntry &entry = view.ticker.at(i);
        // Ticker rows are numbered from 1, for example "1  text".
        auto *item = new QListWidgetItem(QString::number(i + 1) + u"  "_s + entry.text, m_tickerList);
        item->setData(kLinkRole, entry.link);
        item->setData(kImageRole, entry.image);
    }
    m_pages->setTabVisible(1, view.tickerVisible);
    m_newsTree->expandAll();
    const bool aboutOpen = m_hooks.aboutBoxOpen && m_hooks.aboutBoxOpen();
    // Pops up only when asked, not already shown and the about box is closed.
    if (popUp && !isVisible() && !aboutOpen)
        showWindow();
    if (m_hooks.setMessageMenuVisible)
        m_hooks.setMessageMenuVisible(!m_service.message().isEmpty());
    // Only switches the idle steps on; idleStep turns them off once the service stops.
    if (m_service.idleWanted())
        switchIdle(true);
    // A local copy that could not be written is said, not passed over.
    m_statusPanels[2]->setText(m_service.localCopyFailed() ? online::OnlineService::LocalCopyNotWritten
                                                           : QString());
    // Same rule as checkConnection: the state allows transfer and no fetch is running.
    m_refreshButton->setEnabled(mayTransfer(m_state) && !m_busy);
    m_newsTree->setEnabled(true);
    updateShowButton();
}

QString OnlineWindow::currentLink() const
{
    if (m_pages->currentIndex() == 0) {
        const QTreeWidgetItem *item = m_newsTree->currentItem();
        // Top-level menu nodes carry no link; only their entries do.
        return item && item->parent() ? item->data(0, kLinkRole).toString() : QString();
    }
    const QListWidgetItem *item = m_tickerList->currentItem();
    return item ? item->data(kLinkRole).toString() : QString();
}

void OnlineWindow::updateShowButton()
{
    const QString link = currentLink();
    // Tied to the refresh button, so links cannot be opened while a fetch runs or the connection
    // forbids it.
    m_showButton->setEnabled(m_refreshButton->isEnabled() && !link.isEmpty());
    m_showButton->setText(IndexView::isDownloadLink(link) ? u"İndir"_s : u"Göster"_s);
}

void OnlineWindow::openCurrentLink()
{
    const QString link = currentLink();
    if (link.isEmpty())
        return;
    // Ticker links go to the command hook unchanged.
    if (m_pages->currentIndex() != 0) {
        if (m_hooks.runCommandLink)
            m_hooks.runCommandLink(link);
        return;
    }
    // News links that are not .upz packages go through newsLinkCommand.
    if (IndexView::linkExtension(link) != u"upz"_s) {
        if (m_hooks.runCommandLink)
            m_hooks.runCommandLink(OnlineService::newsLinkCommand(link));
        return;
    }
    const QString nodeText = m_newsTree->currentItem()->text(0);
    // A package no newer than the last update only shows a notice and is not downloaded.
    if (const auto older = OnlineService::olderNewsPackageMessage(nodeText, m_service.lastUpdateDate())) {
        dialogs().showInfo(*older);
        return;
    }
    downloadOffer(PackageKind::Full, link);
}

void OnlineWindow::downloadOffer(PackageKind kind, const QString &link)
{
    // The connection is checked again here, since the offer may come long after the last poll.
    if (!mayTransfer(m_checker->state()))
        return;
    online::UpdateDownload download(kind, link, m_hooks.tempFolder);
    DownloadWindow::run(download, parentWidget());
    // The download's outcome is settled here, with the package hook, once the window has closed.
    download.conclude(dialogs(), m_hooks.applyPackage);
}

void OnlineWindow::showMessage()
{
    if (m_service.message().isEmpty())
        return;
    // Does nothing until the main window has been activated, when that hook is given.
    if (m_hooks.mainWindowActivated && !m_hooks.mainWindowActivated())
        return;
    if (m_hooks.pauseSlideshow)
        m_hooks.pauseSlideshow();
    if (m_hooks.setMessageMenuVisible)
        m_hooks.setMessageMenuVisible(true);
    // Marked as seen before the modal window opens.
    m_service.setMessageSeen();
    // Over this window, which is kept on top, while it is shown.
    MessageWindow::showMessage(isVisible() ? this : parentWidget(), m_service.message());
    if (m_hooks.resumeSlideshow)
        m_hooks.resumeSlideshow();
}

bool OnlineWindow::idleStep()
{
    // Drops any earlier wait so its signals cannot schedule a second step.
    stopWaiting();
    // While a message window or the about box is open, or before the main
    // window was first activated, the step waits for the event that ends
    // that (never for the next turn of the event loop).
    if (MessageWindow::isOpen() || (m_hooks.aboutBoxOpen && m_hooks.aboutBoxOpen())) {
        waitForIdleChance();
        return true;
    }
    QWidget *over = isVisible() ? this : parentWidget();
    OnlineService::UpdateOffer offer;
    // Each handled action queues the next step; only Stop turns the idle processing off.
    switch (m_service.idleStep(&offer)) {
    case OnlineService::IdleAction::ShowMessage:
        // The message waits for the main window's activation, not for the next loop turn.
        if (m_hooks.mainWindowActivated && !m_hooks.mainWindowActivated()) {
            waitForIdleChance();
            return true;
        }
        showMessage();
        scheduleIdle();
        return true;
    case OnlineService::IdleAction::TellPriceUpdate:
        // Told once in a run, never downloaded: this version cannot apply it.
        MessageWindow::tell(over, u"Update"_s, OnlineService::priceUpdateNotice(offer));
        // The offer goes back to the service after the notice has been shown.
        m_service.decline(offer);
        scheduleIdle();
        return true;
    case OnlineService::IdleAction::OfferFullUpdate:
        // "Tamam" downloads, any other answer declines the offer.
        if (MessageWindow::ask(over, u"General Update"_s, offer.text))
            downloadOffer(offer.kind, offer.link);
        else
            m_service.decline(offer);
        scheduleIdle();
        return true;
    case OnlineService::IdleAction::Stop:
        break;
    }
    // Returns false only after the service reports Stop.
    switchIdle(false);
    return false;
}

void OnlineWindow::switchIdle(bool on)
{
    // Repeated calls with the same value change nothing and queue nothing.
    if (on == m_idleOn)
        return;
    m_idleOn = on;
    if (on) {
        scheduleIdle();
    } else {
        stopWaiting();
    }
}

void OnlineWindow::scheduleIdle()
{
    // m_idleQueued keeps a second step from being queued while one is pending.
    if (!m_idleOn || m_idleQueued)
        return;
    m_idleQueued = true;
    // The steps open modal windows: they run from the event loop, once the
    // events waiting now are handled.
    QTimer::singleShot(0, this, [this] {
        m_idleQueued = false;
        // A step queued before idle was switched off is dropped.
        if (m_idleOn)
            idleStep();
    });
}

void OnlineWindow::waitForIdleChance()
{
    // Already waiting: connecting again would schedule one step per duplicate signal.
    if (!m_waitConnections.isEmpty())
        return;
    // Each of these may end the wait: a message window gone, the about box
    // closed or the main window activated (the focus moves), the program
    // becoming active again.
    const auto chance = [this] {
        // The first of the three signals ends the whole wait and queues one step.
        stopWaiting();
        scheduleIdle();
    };
    m_waitConnections << connect(&MessageWindow::watch(), &MessageWindowWatch::allClosed, this, chance)
                      << connect(qApp, &QGuiApplication::focusWindowChanged, this, chance)
                      << connect(qApp, &QGuiApplication::applicationStateChanged, this, chance);
}

void OnlineWindow::stopWaiting()
{
    // std::as_const keeps the range loop from detaching the list.
    for (const QMetaObject::Connection &c : std::as_const(m_waitConnections))
        disconnect(c);
    m_waitConnections.clear();
}
