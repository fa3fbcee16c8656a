#pragma once

#include "online/fetchschedule.h"
#include "online/httptransfer.h"
#include "online/onlineservice.h"
#include "platform/connectionstate.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The online window "ORVAK Online....": news and ticker texts of the maker's
// online index, its fetch every two hours (five minutes after a failure), the
// pop-up on a new index, and the idle processing of the main window that
// shows a new personal message and proposes update offers. Created hidden at
// start, alive until the end.
// Form name: TFDirekt.
class OnlineWindow : public QDialog
{
    Q_OBJECT
public:
    // What the window needs of the program around it.
    struct Hooks {
        std::function<void(const QString &)> runCommandLink;
        std::function<void(bool)> setClosePermission;
        std::function<void(bool)> setMessageMenuVisible;
        std::function<void()> pauseSlideshow;
        std::function<void()> resumeSlideshow;
        std::function<bool()> aboutBoxOpen;
        std::function<bool()> mainWindowActivated;
        // Applies a downloaded package (UpdateApplier::apply with the main
        // window's steps).
        std::function<void(const QString &file)> applyPackage;
        QString browserVersion;
        QString tempFolder;
    };

    OnlineWindow(online::OnlineService &service, Hooks hooks, QWidget *parent = nullptr,
                 std::unique_ptr<ConnectionChecker> checker = {},
                 online::FetchSchedule::Clock clock = {});
    ~OnlineWindow() override;

    online::OnlineService &service() { return m_service; }
    void setIndexUrl(const QUrl &url) { m_indexUrl = url; }

    // "ORVAK Online": shows the window.
    void showWindow();
    // "&Size Özel Mesaj" and the idle processing: shows the personal message.
    void showMessage();
    // Fetches the index when the connection allows it and none is running.
    void fetch();
    // Stops a running fetch as failed (Escape, the window's close box, and
    // the program closing while a server hangs).
    void cancelFetch();
    void reject() override;
    // Polls the connection state (every 60 s) and the fetch timer.
    void checkConnection();
    void timerTick();
    // One step of the idle processing; false once it has nothing more to do.
    // A step that has to wait (a message window or the about box open, the
    // main window not yet activated) goes on after the event that ends it.
    bool idleStep();
    // Whether the idle processing is switched on, and waiting for an event.
    bool isIdleOn() const { return m_idleOn; }
    bool isIdleWaiting() const { return !m_waitConnections.isEmpty(); }
    // Carries out the current link ("Göster" / double click).
    void openCurrentLink();

    bool isBusy() const { return m_busy; }
    ConnectionState connectionState() const { return m_state; }
    QString statusText(int panel) const;
    QTreeWidget *newsTree() const { return m_newsTree; }
    QListWidget *tickerList() const { return m_tickerList; }
    QTabWidget *pages() const { return m_pages; }
    QPushButton *refreshButton() const { return m_refreshButton; }
    QPushButton *showButton() const { return m_showButton; }
    const online::FetchSchedule &schedule() const { return m_schedule; }

Q_SIGNALS:
    void fetchFinished(bool accepted);

private:
    void display(bool withOffers);
    void fetchEnded(bool ok);
    QString currentLink() const;
    void updateShowButton();
    void armTimer();
    void switchIdle(bool on);
    void scheduleIdle();
    void waitForIdleChance();
    void stopWaiting();
    void downloadOffer(online::PackageKind kind, const QString &link);

    online::OnlineService &m_service;
    Hooks m_hooks;
    std::unique_ptr<ConnectionChecker> m_checker;
    online::FetchSchedule m_schedule;
    ConnectionState m_state = ConnectionState::Unknown;
    QUrl m_indexUrl;
    online::HttpTransfer m_transfer;
    bool m_busy = false;
    bool m_idleOn = false;
    bool m_idleQueued = false;
    QList<QMetaObject::Connection> m_waitConnections;

    QLabel *m_dateLabel;
    QLabel *m_numberLabel;
    QTabWidget *m_pages;
    QTreeWidget *m_newsTree;
    QListWidget *m_tickerList;
    QWidget *m_tickerPage;
    QProgressBar *m_progress;
    QPushButton *m_refreshButton;
    QPushButton *m_showButton;
    QPushButton *m_closeButton;
    QLabel *m_statusPanels[3];
    QTimer m_fetchTimer;
    QTimer m_connectionTimer;
};
