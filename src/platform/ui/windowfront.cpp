/*
 * Brings a window to the front, lending it to an active modal dialog so the window is not blocked
 * or hidden by it. showInFront reparents the window to the modal dialog or to the window it was
 * opened from. For a modal owner it adds a Lending child that remembers the home owner; when that
 * owner hides, the Lending gives the window back and deletes itself.
 */
#include "platform/ui/windowfront.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace
{

// Kept by a window lent to a modal owner: when the owner hides (it closes, and
// will be destroyed with its children), the window returns to its home owner.
class Lending : public QObject
{
public:
    Lending(QWidget *window, QWidget *owner, QWidget *home)
        : QObject(window), m_window(window), m_owner(owner), m_home(home)
    {
        owner->installEventFilter(this);
    }

    QWidget *home() const { return m_home; }
    bool done() const { return m_done; }

    // Runs only once. The window is shown again after reparenting because setParent hides a
    // widget.
    void giveBack()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_owner)
            m_owner->removeEventFilter(this);
        if (m_window) {
            const bool visible = m_window->isVisible();
            m_window->setParent(m_home, m_window->windowFlags());
            if (visible)
                m_window->show();
        }
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a Hide that leaves the owner invisible counts, and the event is never consumed.
        if (watched == m_owner && event->type() == QEvent::Hide && !m_owner->isVisible())
            giveBack();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_home;
    bool m_done = false;
};

Lending *lendingOf(QWidget *window)
{
    // Lendings that were already given back still wait for deleteLater, so they are skipped.
    for (QObject *child : window->children()) {
        auto *lending = dynamic_cast<Lending *>(child);
        if (lending && !lending->done())
            return lending;
    }
    return nullptr;
}

} // namespace

void showInFront(QWidget *window, QWidget *openedFrom)
{
    if (!window)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    // A modal dialog that is the window itself, or lies inside it, cannot own the window.
    if (modal == window || (modal && window->isAncestorOf(modal)))
        modal = nullptr;
    Lending *lending = lendingOf(window);
    // The home is the owner from before any lending, so lending the window again still returns it
    // to its first owner.
    QWidget *home = lending ? lending->home() : window->parentWidget();
    QWidget *owner = modal;
    if (!owner && openedFrom && openedFrom->window() != window)
        owner = openedFrom->window();
    if (!owner)
        owner = home;
    // For example, a parentless window shown while modal dialog D is active becomes a child window
    // of D, and its Lending records a null home; when D hides, the window has no parent again.
    if (owner != window->parentWidget()) {
        if (lending)
            lending->giveBack(); // back home first, lent again below if need be
        // Giving the window back may already have restored the wanted owner, in which case no
        // reparent follows.
        if (owner != window->parentWidget()) {
            window->setParent(owner, window->windowFlags() | Qt::Window);
            // Only a modal owner other than the home gets a Lending; an owner taken from
            // openedFrom is kept with none.
            if (owner == modal && owner != home)
                new Lending(window, owner, home);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}
