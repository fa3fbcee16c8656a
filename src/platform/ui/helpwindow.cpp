#include "platform/ui/helpwindow.h"

#include "platform/help.h"
#include "platform/ui/windowfront.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

QPointer<HelpWindow> g_window;

// F1 anywhere in the program opens the topic of the window that has the focus.
class HelpKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1 || !watched->isWidgetType())
            return false;
        // The nearest help context on the way up from the focus, else the
        // topic of the nearest window that has one.
        QStringList keys;
        for (QWidget *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            const QVariant v = w->property("helpContext");
            if (v.isValid()) {
                keys << QString::number(v.toInt());
                break;
            }
            if (w->isWindow() && !w->objectName().isEmpty())
                keys << w->objectName();
        }
        showHelpTopic(keys);
        return true;
    }
};

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(u"Yardım"_s);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 520);
}

void HelpWindow::showTopic(const QString &topicFile)
{
    m_browser->setSource(QUrl::fromLocalFile(topicFile));
}

QString HelpWindow::currentTopic() const
{
    return m_browser->source().toLocalFile();
}

HelpWindow *helpWindow()
{
    if (!g_window) {
        g_window = new HelpWindow;
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_window;
}

void installHelp()
{
    setHelpViewer([](const QString &topic) {
        HelpWindow *w = helpWindow();
        w->showTopic(topic);
        // Over an always-on-top window (the unit converter) the help opens as
        // its window, else it would stay hidden behind it.
        QWidget *active = QApplication::activeWindow();
        const bool onTop = active && active != w && (active->windowFlags() & Qt::WindowStaysOnTopHint);
        showInFront(w, onTop ? active : nullptr);
    });
    static HelpKeyFilter *filter = nullptr;
    if (!filter && qApp) {
        filter = new HelpKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}
