#include "online/ui/onlinewindow.h"

#include "online/indexview.h"
#include "online/ui/downloadwindow.h"
#include "online/ui/messagewindow.h"
#include "online/updatedownload.h"
#include "platform/dialogs.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using online::IndexView;
using online::OnlineService;
using online::PackageKind;

namespace
{
constexpr int kLinkRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kConnectionPollMs = 60000;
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
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_newsTree, &QTreeWidget::currentItemChanged, this, &OnlineWindow::updateShowButton);
    connect(m_tickerList, &QListWidget::currentRowChanged, this, &OnlineWindow::updateShowButton);
    connect(m_pages, &QTabWidget::currentChanged, this, &OnlineWindow::updateShowButton);
    connect(m_newsTree, &QTreeWidget::itemDoubleClicked, this, &OnlineWindow::openCurrentLink);
    connect(m_tickerList, &QListWidget::itemDoubleClicked, this, &OnlineWindow::openCurrentLink);
    connect(&m_transfer, &online::HttpTransfer::progress, this, [this](qint64 total, qint64 read) {
        m_progress->setRange(0, int(qBound<qint64>(0, total, qint64(INT_MAX))));
        m_progress->setValue(int(qBound<qint64>(0, read, qint64(INT_MAX))));
    });
    connect(&m_transfer, &online::HttpTransfer::finished, this, &OnlineWindow::fetchEnded);

    m_refreshButton->setEnabled(false);
    m_statusPanels[0]->setText(m_hooks.browserVersion);
    if (m_hooks.setMessageMenuVisible)
        m_hooks.setMessageMenuVisible(!m_service.message().isEmpty());
    display(false);
    m_fetchTimer.setSingleShot(true);
    connect(&m_fetchTimer, &QTimer::timeout, this, &OnlineWindow::timerTick);
    m_schedule.start();
    armTimer();
    m_connectionTimer.setInterval(kConnectionPollMs);
    connect(&m_connectionTimer, &QTimer::timeout, this, &OnlineWindow::checkConnection);
    m_connectionTimer.start();
    QTimer::singleShot(0, this, &OnlineWindow::checkConnection);
}

OnlineWindow::~OnlineWindow()
{
    m_fetchTimer.stop();
    m_connectionTimer.stop();
    switchIdle(false);
    m_transfer.disconnect(this);
    m_transfer.cancel();
    if (m_hooks.setClosePermission)
        m_hooks.setClosePermission(true);
}

QString OnlineWindow::statusText(int panel) const
{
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
    if (state == m_state)
        return;
    m_state = state;
    m_statusPanels[1]->setText(connectionStateText(state));
    m_refreshButton->setEnabled(mayTransfer(state) && !m_busy);
    updateShowButton();
    if (m_refreshButton->isEnabled())
        fetch();
}

void OnlineWindow::fetch()
{
    m_state = m_checker->state();
    m_statusPanels[1]->setText(connectionStateText(m_state));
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
    bool accepted = false;
    if (ok) {
        accepted = m_service.acceptFetched(m_transfer.body());
        if (accepted) {
            m_tickerList->clear();
            display(true);
        }
    }
    if (m_hooks.setClosePermission)
        m_hooks.setClosePermission(true);
    m_progress->hide();
    m_busy = false;
    m_refreshButton->setEnabled(mayTransfer(m_state));
    m_statusPanels[2]->setText(!ok ? u"Bağlantı kurulamadı."_s
                               : m_service.localCopyFailed() ? online::OnlineService::LocalCopyNotWritten
                                                             : QString());
    updateShowButton();
    m_schedule.fetchEnded(!accepted);
    armTimer();
    Q_EMIT fetchFinished(accepted);
}

void OnlineWindow::timerTick()
{
    if (m_schedule.tick(m_busy))
        fetch();
    armTimer();
}

void OnlineWindow::armTimer()
{
    m_fetchTimer.start(int(qMin<qint64>(m_schedule.remaining(), INT_MAX)));
}

void OnlineWindow::display(bool withOffers)
{
    m_refreshButton->setEnabled(false);
    m_showButton->setEnabled(false);
    m_newsTree->setEnabled(false);
    m_statusPanels[2]->setText(u"Bağlantılar düzenleniyor..."_s);
    m_newsTree->clear();
    m_tickerList->clear();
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
        for (const IndexView::NewsEntry &entry : menu.entries) {
            auto *child = new QTreeWidgetItem(node, {entry.text});
            child->setData(0, kLinkRole, entry.link);
            child->setData(0, kImageRole, entry.image);
        }
    }
    for (qsizetype i = 0; i < view.ticker.size(); ++i) {
        const IndexView::TickerEntry &entry = view.ticker.at(i);
        auto *item = new QListWidgetItem(QString::number(i + 1) + u"  "_s + entry.text, m_tickerList);
        item->setData(kLinkRole, entry.link);
        item->setData(kImageRole, entry.image);
    }
    m_pages->setTabVisible(1, view.tickerVisible);
    m_newsTree->expandAll();
    const bool aboutOpen = m_hooks.aboutBoxOpen && m_hooks.aboutBoxOpen();
    if (popUp && !isVisible() && !aboutOpen)
        showWindow();
    if (m_hooks.setMessageMenuVisible)
        m_hooks.setMessageMenuVisible(!m_service.message().isEmpty());
    if (m_service.idleWanted())
        switchIdle(true);
    // A local copy that could not be written is said, not passed over.
    m_statusPanels[2]->setText(m_service.localCopyFailed() ? online::OnlineService::LocalCopyNotWritten
                                                           : QString());
    m_refreshButton->setEnabled(mayTransfer(m_state) && !m_busy);
    m_newsTree->setEnabled(true);
    updateShowButton();
}

QString OnlineWindow::currentLink() const
{
    if (m_pages->currentIndex() == 0) {
        const QTreeWidgetItem *item = m_newsTree->currentItem();
        return item && item->parent() ? item->data(0, kLinkRole).toString() : QString();
    }
    const QListWidgetItem *item = m_tickerList->currentItem();
    return item ? item->data(kLinkRole).toString() : QString();
}

void OnlineWindow::updateShowButton()
{
    const QString link = currentLink();
    m_showButton->setEnabled(m_refreshButton->isEnabled() && !link.isEmpty());
    m_showButton->setText(IndexView::isDownloadLink(link) ? u"İndir"_s : u"Göster"_s);
}

void OnlineWindow::openCurrentLink()
{
    const QString link = currentLink();
    if (link.isEmpty())
        return;
    if (m_pages->currentIndex() != 0) {
        if (m_hooks.runCommandLink)
            m_hooks.runCommandLink(link);
        return;
    }
    if (IndexView::linkExtension(link) != u"upz"_s) {
        if (m_hooks.runCommandLink)
            m_hooks.runCommandLink(OnlineService::newsLinkCommand(link));
        return;
    }
    const QString nodeText = m_newsTree->currentItem()->text(0);
    if (const auto older = OnlineService::olderNewsPackageMessage(nodeText, m_service.lastUpdateDate())) {
        dialogs().showInfo(*older);
        return;
    }
    downloadOffer(PackageKind::Full, link);
}

void OnlineWindow::downloadOffer(PackageKind kind, const QString &link)
{
    if (!mayTransfer(m_checker->state()))
        return;
    online::UpdateDownload download(kind, link, m_hooks.tempFolder);
    DownloadWindow::run(download, parentWidget());
    download.conclude(dialogs(), m_hooks.applyPackage);
}

void OnlineWindow::showMessage()
{
    if (m_service.message().isEmpty())
        return;
    if (m_hooks.mainWindowActivated && !m_hooks.mainWindowActivated())
        return;
    if (m_hooks.pauseSlideshow)
        m_hooks.pauseSlideshow();
    if (m_hooks.setMessageMenuVisible)
        m_hooks.setMessageMenuVisible(true);
    m_service.setMessageSeen();
    // Over this window, which is kept on top, while it is shown.
    MessageWindow::showMessage(isVisible() ? this : parentWidget(), m_service.message());
    if (m_hooks.resumeSlideshow)
        m_hooks.resumeSlideshow();
}

bool OnlineWindow::idleStep()
{
    if (MessageWindow::isOpen() || (m_hooks.aboutBoxOpen && m_hooks.aboutBoxOpen()))
        return true;
    OnlineService::UpdateOffer offer;
    switch (m_service.idleStep(&offer)) {
    case OnlineService::IdleAction::ShowMessage:
        if (m_hooks.mainWindowActivated && !m_hooks.mainWindowActivated())
            return true; // waits for the main window
        showMessage();
        return true;
    case OnlineService::IdleAction::OfferPriceUpdate:
    case OnlineService::IdleAction::OfferFullUpdate: {
        const bool price = offer.kind == PackageKind::Price;
        if (MessageWindow::ask(isVisible() ? this : parentWidget(), price ? u"Update"_s : u"General Update"_s, offer.text))
            downloadOffer(offer.kind, offer.link);
        else
            m_service.decline(offer);
        return true;
    }
    case OnlineService::IdleAction::Stop:
        break;
    }
    switchIdle(false);
    return false;
}

void OnlineWindow::switchIdle(bool on)
{
    if (on == m_idleConnected)
        return;
    m_idleConnected = on;
    if (!on) {
        disconnect(m_idleConnection);
        return;
    }
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    // The steps open modal windows: they run from the event loop, not from
    // inside its "about to block" notification.
    m_idleConnection = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            if (m_idleConnected)
                idleStep();
        }, Qt::QueuedConnection);
    });
}
