/*
 * A top-level dialog that wraps one HtmlViewer, passes its link clicks on as linkClicked, and
 * handles Esc, Ctrl+C and Ctrl+F itself. showHtmlWindow loads the lines and clears m_stepBackSent.
 * Closing through closeEvent or done emits historyStepBack, and the flag allows only one emission
 * per showing.
 */
#include "widgets/htmlwindow.h"

#include "platform/ui/windowfront.h"

#include "widgets/findwindow.h"
#include "widgets/htmlviewer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HtmlWindow::HtmlWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName("TFHTMLFORM");
    setWindowTitle(u"Dosya"_s);
    // These flags make it a window of its own with title bar, system menu, minimize, maximize and
    // close buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    viewer = new HtmlViewer(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer);
    resize(700, 550);
    // The window is centred on the primary screen only at construction; with no screen, it keeps
    // Qt's placement.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    connect(viewer, &HtmlViewer::linkClicked, this, &HtmlWindow::linkClicked);
}

void HtmlWindow::showHtmlWindow(const QString &caption, const QStringList &lines)
{
    setWindowTitle(caption);
    viewer->setLines(lines);
    // Cleared on every showing, so the next close of this showing emits historyStepBack again.
    m_stepBackSent = false;
    showInFront(this);
}

void HtmlWindow::keyPressEvent(QKeyEvent *event)
{
    // Only Esc without modifiers closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
        viewer->copy();
        return;
    }
    // The same as the viewer's own Ctrl+F, for the times the key reaches the dialog instead.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_F) {
        HtmlPopupMenu::instance().setTarget(viewer);
        findWindow().openFor(viewer);
        return;
    }
    QDialog::keyPressEvent(event);
}

void HtmlWindow::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // A close that was ignored emits nothing and leaves the flag as it was.
    if (event->isAccepted() && !m_stepBackSent) {
        m_stepBackSent = true;
        Q_EMIT historyStepBack();
    }
}

void HtmlWindow::done(int result)
{
    // Esc of a dialog ends in reject(); it closes the window the same way.
    QDialog::done(result);
    // One close can pass through both this and closeEvent, in either order; the flag lets only the
    // first of them emit.
    if (!m_stepBackSent) {
        m_stepBackSent = true;
        Q_EMIT historyStepBack();
    }
}
