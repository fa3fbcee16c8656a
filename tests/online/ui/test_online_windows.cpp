#include "foundation/settings.h"
#include "online/onlineservice.h"
#include "online/ui/messagewindow.h"
#include "online/ui/onlinewindow.h"
#include "online/ui/onlinepicture.h"
#include "online/onlinefixture.h"
#include "support/fakedialogs.h"
#include "support/testhttpserver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testonline;

namespace
{
class FixedConnection final : public ConnectionChecker
{
public:
    explicit FixedConnection(ConnectionState *state) : m_state(state) {}
    ConnectionState state() const override { return *m_state; }

private:
    ConnectionState *m_state;
};
} // namespace

// The online window's wiring: the built-in index, fetches on a fake clock,
// the pop-up on a new number, the close permission, and the message window.
class TestOnlineWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    TestHttpServer m_server;
    AppSettings m_settings;
    ConnectionState m_state = ConnectionState::NotConnected;
    qint64 m_now = 0;
    QStringList m_calls;

    std::unique_ptr<OnlineWindow> makeWindow(online::OnlineService &service)
    {
        OnlineWindow::Hooks hooks;
        hooks.setClosePermission = [this](bool allowed) { m_calls << (allowed ? u"close on"_s : u"close off"_s); };
        hooks.setMessageMenuVisible = [this](bool visible) { m_calls << (visible ? u"menu on"_s : u"menu off"_s); };
        hooks.runCommandLink = [this](const QString &link) { m_calls << u"link "_s + link; };
        hooks.tempFolder = m_tmp.path();
        // The personal message waits for the main window, which these tests do not have.
        hooks.mainWindowActivated = [] { return false; };
        auto window = std::make_unique<OnlineWindow>(service, hooks, nullptr,
                                                     std::make_unique<FixedConnection>(&m_state),
                                                     [this] { return m_now; });
        window->setIndexUrl(QUrl(m_server.url(u"/online/ov2005.ini"_s)));
        return window;
    }

private Q_SLOTS:
    void builtInAndFetches()
    {
        m_settings.lastNewsNumber = u"1"_s; // the built-in index was seen before
        online::OnlineService service(m_settings, m_tmp.path(), u"B1"_s);
        service.load(u"14.12.2026"_s, u"https://web.test"_s, u"a@b.test"_s);
        m_state = ConnectionState::NotConnected;
        auto window = makeWindow(service);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->objectName(), u"TFDirekt"_s);
        QCOMPARE(window->newsTree()->topLevelItemCount(), 1);
        QCOMPARE(window->newsTree()->topLevelItem(0)->childCount(), 2);
        QCOMPARE(window->tickerList()->count(), 17);
        QVERIFY(!window->refreshButton()->isEnabled());
        QVERIFY(m_calls.contains(u"menu off"_s));

        // The connection comes up: a fetch starts at once and pops the window up.
        m_server.setBody(u"/online/ov2005.ini"_s, indexBytes(signedIndex(u"21"_s, {u"M||clYellow,Merhaba"_s})));
        QSignalSpy finished(window.get(), &OnlineWindow::fetchFinished);
        m_state = ConnectionState::Connected;
        m_calls.clear();
        window->checkConnection();
        QCOMPARE(window->statusText(1), u"Bağlı"_s);
        QVERIFY(window->isBusy());
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().first().toBool(), true);
        QVERIFY(window->isVisible());
        QCOMPARE(window->newsTree()->topLevelItemCount(), 2);
        QCOMPARE(m_calls.first(), u"close off"_s);
        QVERIFY(m_calls.contains(u"close on"_s));
        QVERIFY(m_calls.contains(u"menu on"_s));
        QCOMPARE(window->schedule().remaining(), online::FetchSchedule::NormalInterval);

        // The news entry with a ZIP link offers "İndir".
        window->newsTree()->setCurrentItem(window->newsTree()->topLevelItem(0)->child(0));
        QCOMPARE(window->showButton()->text(), u"İndir"_s);
        QVERIFY(window->showButton()->isEnabled());
        window->newsTree()->setCurrentItem(window->newsTree()->topLevelItem(0)->child(3));
        QCOMPARE(window->showButton()->text(), u"Göster"_s);
        window->openCurrentLink();
        QCOMPARE(m_calls.last(), u"link Pbilgi@orvak.test"_s);

        // Two hours later the timer fetches again; the same number does not pop up.
        window->hide();
        m_now += online::FetchSchedule::NormalInterval;
        window->timerTick();
        QVERIFY(finished.wait());
        QVERIFY(!window->isVisible());

        // A failure: the message in the status bar, a retry in five minutes,
        // the previous index kept.
        m_server.setResponse(u"/online/ov2005.ini"_s, {500, "", {}, {}});
        window->fetch();
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().first().toBool(), false);
        QCOMPARE(window->statusText(2), u"Bağlantı kurulamadı."_s);
        QCOMPARE(window->schedule().remaining(), online::FetchSchedule::RetryInterval);
        QCOMPARE(window->newsTree()->topLevelItemCount(), 2);
        QVERIFY(!window->isBusy());
    }

    // A server that sends a byte now and then holds a fetch; Escape (or the
    // window's close box) stops it, and the program may close again.
    void hangingFetchCancelled()
    {
        online::OnlineService service(m_settings, m_tmp.path(), u"B1"_s);
        service.load(u"14.12.2026"_s, u"https://web.test"_s, u"a@b.test"_s);
        m_server.setResponse(u"/online/ov2005.ini"_s,
                             {200, QByteArray(100000, 'd'), {}, TestHttpServer::Response::Mode::Drip});
        m_state = ConnectionState::Connected;
        auto window = makeWindow(service);
        QSignalSpy finished(window.get(), &OnlineWindow::fetchFinished);
        window->fetch();
        QVERIFY(window->isBusy());
        QTRY_VERIFY(m_server.streamedBytes() > 0);
        m_calls.clear();
        window->show();
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(finished.count() == 1 || finished.wait(5000));
        QCOMPARE(finished.last().first().toBool(), false);
        QVERIFY(!window->isBusy());
        QVERIFY(!window->isVisible());
        QCOMPARE(m_calls, QStringList{u"close on"_s});
        QCOMPARE(window->statusText(2), u"Bağlantı kurulamadı."_s);
        QTRY_VERIFY(m_server.streamClosed());
        m_state = ConnectionState::NotConnected;
    }

    // Texts of the index carry no markup into the window: a picture tag is
    // shown as the text it is.
    void indexTextsArePlain()
    {
        QStringList lines = signedIndex(u"31"_s, {u"M||clYellow,<img src=\"/etc/orvak.png\">Merhaba"_s});
        lines.replace(1, u"T=<b>01.03.2024</b><img src=\"/etc/orvak.png\">"_s);
        m_server.setBody(u"/online/ov2005.ini"_s, indexBytes(lines));
        online::OnlineService service(m_settings, m_tmp.path(), u"B1"_s);
        service.load(u"14.12.2026"_s, u"https://web.test"_s, u"a@b.test"_s);
        m_state = ConnectionState::Connected;
        auto window = makeWindow(service);
        QSignalSpy finished(window.get(), &OnlineWindow::fetchFinished);
        window->fetch();
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().first().toBool(), true);
        bool dateShown = false;
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text().contains(u'<'))
                QCOMPARE(label->textFormat(), Qt::PlainText);
            dateShown = dateShown || label->text() == u"<b>01.03.2024</b><img src=\"/etc/orvak.png\">"_s;
        }
        QVERIFY(dateShown);
        MessageWindow message;
        message.setMessage(service.message());
        QCOMPARE(message.label()->textFormat(), Qt::PlainText);
        QCOMPARE(message.label()->text(), u"<img src=\"/etc/orvak.png\">Merhaba"_s);
        m_state = ConnectionState::NotConnected;
    }

    // The idle processing waits for events, never by turning the event loop
    // over: while the personal message waits for the main window, and while
    // it is on screen, the program hardly wakes up. Then the price update is
    // told (and never downloaded) and the general update offered.
    void idleProcessingWaitsForEvents()
    {
        FakeDialogs fake; // no message box of the program's waits on this test
        QTemporaryDir dir;
        AppSettings settings;
        settings.lastUpdateDate = u"01.01.2024"_s;
        online::OnlineService service(settings, dir.path(), u"B1"_s);
        service.load(u"14.12.2026"_s, u"https://web.test"_s, u"a@b.test"_s);
        m_server.setBody(u"/online/ov2005.ini"_s,
                         indexBytes(signedIndex(u"41"_s, {u"F|127.0.0.1:1/fiyat.upz|05.03.2024|clWhite,Yeni fiyatlar"_s,
                                                          u"B|127.0.0.1:1/tum.upz|05.03.2024|clWhite,Yeni veriler"_s,
                                                          u"M||clYellow,Size özel"_s})));
        m_state = ConnectionState::Connected;
        bool activated = false;
        OnlineWindow::Hooks hooks;
        hooks.tempFolder = dir.path();
        hooks.mainWindowActivated = [&activated] { return activated; };
        OnlineWindow window(service, hooks, nullptr, std::make_unique<FixedConnection>(&m_state),
                            [this] { return m_now; });
        window.setIndexUrl(QUrl(m_server.url(u"/online/ov2005.ini"_s)));

        // Wake-ups of the event loop, counted while something waits.
        int wakeUps = 0;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [&wakeUps] { ++wakeUps; });

        QSignalSpy finished(&window, &OnlineWindow::fetchFinished);
        window.fetch();
        QVERIFY(finished.wait());
        QVERIFY(window.isIdleOn());
        QTRY_VERIFY(window.isIdleWaiting()); // for the main window
        wakeUps = 0;
        {
            // An event loop that blocks when it has nothing to do (QTest::qWait
            // never blocks, so it would not show a busy loop).
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QVERIFY2(wakeUps < 30, qPrintable(QString::number(wakeUps)));

        // The windows that open are answered here: each stays up for 300 ms
        // first, while the wake-ups are counted.
        struct Shown {
            QString caption;
            QString text;
            bool cancelShown;
            int wakeUps;
        };
        QList<Shown> shown;
        QElapsedTimer openFor;
        MessageWindow *seen = nullptr;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *m = qobject_cast<MessageWindow *>(modal);
            if (!m) {
                // Nothing else should open: it is rejected, and the counts below tell.
                if (auto *other = qobject_cast<QDialog *>(modal))
                    other->reject();
                return;
            }
            if (m != seen) {
                seen = m;
                wakeUps = 0;
                openFor.start();
                return;
            }
            if (openFor.elapsed() < 300)
                return;
            shown.append({m->windowTitle(), m->label()->text(), m->cancelButton()->isVisible(), wakeUps});
            seen = nullptr;
            if (m->cancelButton()->isVisible())
                m->cancelButton()->click();
            else
                m->okButton()->click();
        });
        answer.start(100);
        activated = true;
        { MessageWindow closed; } // a message window gone: the wait ends
        QTRY_VERIFY_WITH_TIMEOUT(!window.isIdleOn(), 10000);
        answer.stop();

        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).caption, u"ORVAK : Size Özel Mesaj"_s);
        QCOMPARE(shown.at(0).text, u"Size özel"_s);
        QCOMPARE(shown.at(1).caption, u"Update"_s);
        QVERIFY(!shown.at(1).cancelShown);
        QVERIFY(shown.at(1).text.startsWith(u"Yeni fiyatlar"_s));
        QVERIFY(shown.at(1).text.contains(online::OnlineService::PriceUpdateNotApplied));
        QCOMPARE(shown.at(2).caption, u"General Update"_s);
        QVERIFY(shown.at(2).cancelShown);
        for (const Shown &s : shown) // a busy loop wakes up thousands of times
            QVERIFY2(s.wakeUps < 30, qPrintable(s.caption + u": "_s + QString::number(s.wakeUps)));
        // Told, declined: nothing was downloaded.
        QCOMPARE(service.messageState(), online::OnlineService::MessageState::Seen);
        QVERIFY(!service.pendingOffer(online::PackageKind::Price));
        QVERIFY(!service.pendingOffer(online::PackageKind::Full));
        m_state = ConnectionState::NotConnected;
    }

    // News entries show the picture of their link's kind; ticker texts are
    // drawn with theirs, 7 pixels from the left and 5 from the top.
    void picturesOfNewsAndTicker()
    {
        QTemporaryDir dir;
        AppSettings settings;
        online::OnlineService service(settings, dir.path(), u"B1"_s);
        service.load(u"14.12.2026"_s, u"https://web.test"_s, u"a@b.test"_s);
        QVERIFY(service.acceptFetched(indexBytes(signedIndex(u"9"_s))));
        m_state = ConnectionState::NotConnected;
        auto window = makeWindow(service);
        const auto pictureOf = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
        QTreeWidgetItem *menu = window->newsTree()->topLevelItem(0);
        QCOMPARE(pictureOf(menu->icon(0)), onlinePicture(1).toImage());
        const QList<int> images{0, 3, 8, 2}; // ZIP, exe, upz, e-mail
        QCOMPARE(menu->childCount(), images.size());
        for (int i = 0; i < images.size(); ++i)
            QCOMPARE(pictureOf(menu->child(i)->icon(0)), onlinePicture(images.at(i)).toImage());
        QVERIFY(onlinePicture(0).toImage() != onlinePicture(8).toImage());

        window->pages()->setCurrentIndex(1);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QListWidget *list = window->tickerList();
        const QImage drawn = list->viewport()->grab().toImage();
        for (int row : {0, 1}) {
            const QRect r = list->visualItemRect(list->item(row));
            QVERIFY(r.height() >= 16 + 10);
            QImage expected(16, 16, drawn.format());
            expected.fill(list->item(row)->isSelected() ? Qt::black : Qt::white);
            QPainter(&expected).drawPixmap(0, 0, onlinePicture(row == 0 ? 2 : 5));
            QCOMPARE(drawn.copy(r.left() + 7, r.top() + 5, 16, 16), expected);
        }
    }

    void messageWindow()
    {
        QVERIFY(!MessageWindow::isOpen());
        {
            MessageWindow window;
            QVERIFY(MessageWindow::isOpen());
            QCOMPARE(window.objectName(), u"TFOZELMESAJ"_s);
            window.setMessage(u"clYellow,ilk¶ikinci"_s);
            QCOMPARE(window.label()->text(), u"ilk\nikinci"_s);
            QCOMPARE(window.label()->palette().color(QPalette::Window), QColor(Qt::yellow));
            QVERIFY(window.cancelButton()->isHidden());
            window.show();
            QVERIFY(window.height() <= 400 + window.okButton()->parentWidget()->sizeHint().height());
        }
        QVERIFY(!MessageWindow::isOpen());
    }
};

QTEST_MAIN(TestOnlineWindows)
#include "test_online_windows.moc"
