/*
 * Applies program-wide widget behaviour through one application event filter. Combo and spin boxes
 * take wheel steps only when focused, and otherwise pass the wheel to the scroll area around them.
 * Item views get taller rows and tooltips for cut-off text. Top-level windows are centred over
 * their owner and kept on screen the first time they are shown. The filter also records the frame
 * margins that visible windows receive. windowFrameMargins uses them to estimate frames for
 * windows not yet framed. placeOnScreen and centreOverOwner work on the frame rectangle and
 * convert back to client geometry.
 */
#include "widgets/windowbehaviour.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace
{

// Set on a window once it has been placed: later shows keep where the user
// moved it.
constexpr const char *kPlacedProperty = "windowBehaviourPlaced";

// Room for the padding above and below a row's text.
constexpr int kRowPadding = 2;

// The last frame margins the window manager gave a window of the program.
QMargins &knownFrameMargins()
{
    // Shared by every window; starts null, and windowFrameMargins only uses it once a real frame
    // has been seen.
    static QMargins margins;
    return margins;
}

bool isValueBox(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

// The scrolling panel a widget lies in, if any.
QAbstractScrollArea *enclosingScrollArea(QWidget *widget)
{
    // The search stops at the window boundary, so a box in a dialog never scrolls a panel of
    // another window.
    for (QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area;
    }
    return nullptr;
}

// Hands a wheel event a value box must not take to the panel around it.
void scrollPanelInstead(QWidget *box, const QWheelEvent *event)
{
    QAbstractScrollArea *area = enclosingScrollArea(box);
    if (!area)
        return;
    QWidget *viewport = area->viewport();
    const QPointF at = viewport->mapFromGlobal(event->globalPosition());
    // Only the position is remapped to the viewport; deltas, buttons, modifiers and phase are
    // copied, so the panel scrolls as the wheel would have moved it.
    QWheelEvent copy(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                     event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                     event->source());
    QCoreApplication::sendEvent(viewport, &copy);
}

bool isPlacedWindowType(const QWidget *widget)
{
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

QScreen *screenFor(const QWidget *window, const QRect &frame)
{
    // Tries the screen under the frame's centre, then the window's own, then the primary screen.
    if (QScreen *s = QGuiApplication::screenAt(frame.center()))
        return s;
    if (QScreen *s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

WindowBehaviour::WindowBehaviour(QObject *parent) : QObject(parent)
{
}

void WindowBehaviour::install()
{
    // A second call does nothing while the first filter lives; the QPointer clears when the filter
    // is destroyed with the application.
    static QPointer<WindowBehaviour> filter;
    if (filter || !qApp)
        return;
    filter = new WindowBehaviour(qApp);
    qApp->installEventFilter(filter);
}

bool WindowBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    // Non-widget objects pass through unchanged.
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Wheel:
        if (isValueBox(widget) && !wheelChangesValue(widget)) {
            scrollPanelInstead(widget, static_cast<QWheelEvent *>(event));
            // Consuming the event keeps the unfocused box's value unchanged.
            return true;
        }
        break;
    case QEvent::Polish:
        if (isValueBox(widget)) {
            // The wheel alone never gives a box the focus.
            if (widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            makeRowsReadable(view);
        }
        break;
    case QEvent::Show:
        if (widget->isWindow() && isPlacedWindowType(widget) &&
            !widget->property(kPlacedProperty).toBool()) {
            // The property is set before the state check, so a window first shown maximized,
            // minimized or full screen is never placed on later shows either.
            widget->setProperty(kPlacedProperty, true);
            if (!(widget->windowState() &
                  (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
                // A window given an explicit position is not centred but is still kept on screen.
                if (!widget->testAttribute(Qt::WA_Moved))
                    centreOverOwner(widget);
                placeOnScreen(widget);
            }
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Learn the window manager's frame once a window has one.
        if (widget->isWindow() && widget->isVisible()) {
            const QRect frame = widget->frameGeometry();
            const QRect client = widget->geometry();
            // Equal frame and client rectangles mean the window has no frame yet, and they are
            // ignored.
            if (frame != client)
                knownFrameMargins() = QMargins(client.left() - frame.left(),
                                               client.top() - frame.top(),
                                               frame.right() - client.right(),
                                               frame.bottom() - client.bottom());
        }
        break;
    default:
        break;
    }
    // Every event but a diverted wheel continues to its receiver.
    return false;
}

bool wheelChangesValue(const QWidget *widget)
{
    if (!isValueBox(widget))
        return true;
    return widget->hasFocus();
}

// Shrinks the frame to fit, then moves it in. For example, frame (1800, 100, 400×300) in area (0,
// 0, 1920×1080) has its right edge at 2199. It moves to 1919, so the frame's left becomes 1520.
QRect frameInside(const QRect &frame, const QRect &area)
{
    // An empty area leaves the frame as it is.
    if (area.isEmpty())
        return frame;
    QRect r(frame.topLeft(),
            QSize(std::min(frame.width(), area.width()), std::min(frame.height(), area.height())));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QMargins windowFrameMargins(const QWidget *window)
{
    // A real frame wins when the window is visible or has a native window; then the frameless
    // flag, then the last margins seen, then a platform guess.
    if (window->testAttribute(Qt::WA_WState_Visible) || window->windowHandle()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        if (frame != client)
            return {client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (!knownFrameMargins().isNull())
        return knownFrameMargins();
    // No window manager has framed a window yet: platforms without one draw
    // no frame; otherwise allow for a title bar and thin borders.
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen"_s || platform == u"minimal"_s)
        return {};
    return {4, 30, 4, 4};
}

void placeOnScreen(QWidget *window)
{
    if (!window)
        return;
    const QMargins margins = windowFrameMargins(window);
    const QRect frame = window->geometry().marginsAdded(margins);
    const QScreen *screen = screenFor(window, frame);
    if (!screen)
        return;
    const QRect fitted = frameInside(frame, screen->availableGeometry());
    // Geometry is set only when fitting changed the frame, avoiding needless move and resize
    // events.
    if (fitted != frame)
        window->setGeometry(fitted.marginsRemoved(margins));
}

void centreOverOwner(QWidget *window)
{
    if (!window)
        return;
    // The owner is the parent's top-level window, otherwise the active window unless that is the
    // window itself.
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner) {
        owner = QApplication::activeWindow();
        if (owner == window)
            owner = nullptr;
    }
    // A missing or hidden owner leaves the window where it is.
    if (!owner || !owner->isVisible())
        return;
    const QMargins margins = windowFrameMargins(window);
    QRect frame = window->geometry().marginsAdded(margins);
    frame.moveCenter(owner->frameGeometry().center());
    window->setGeometry(frame.marginsRemoved(margins));
}

int readableRowHeight(const QFontMetrics &metrics)
{
    // For example, a font height of 16 with zero leading gives 20; a negative leading is treated
    // as 0.
    return metrics.height() + std::max(0, metrics.leading()) + 2 * kRowPadding;
}

void makeRowsReadable(QAbstractItemView *view)
{
    // Header views are item views too, and are left as they are.
    if (!view || qobject_cast<QHeaderView *>(view))
        return;
    QAbstractItemDelegate *current = view->itemDelegate();
    // Only the plain delegate a view starts with is replaced: a delegate of a
    // window's own draws its rows itself, and may have no meta-object of its
    // own to tell it from the plain one, so its exact type is compared.
    if (current && typeid(*current) == typeid(QStyledItemDelegate)) {
        view->setItemDelegate(new ReadableRowDelegate(view));
        // The old delegate is deleted only if the view owns it, and later, since it may still be
        // in use during this event.
        if (current->parent() == view)
            current->deleteLater();
    }
    if (auto *table = qobject_cast<QTableView *>(view)) {
        QHeaderView *rows = table->verticalHeader();
        const int height = readableRowHeight(table->fontMetrics());
        // The default row height is only ever raised, never lowered.
        if (rows->defaultSectionSize() < height)
            rows->setDefaultSectionSize(height);
    }
}

QSize ReadableRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The height is at least the readable row height, so short styled rows still get the padding.
    size.setHeight(std::max(size.height(), readableRowHeight(option.fontMetrics)));
    return size;
}

bool ReadableRowDelegate::isElided(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return false;
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // One focus-frame margin plus one pixel is reserved on each side of the text rectangle. The
    // text counts as cut off when its full width exceeds what is left.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return opt.fontMetrics.horizontalAdvance(opt.text) > textRect.width() - 2 * margin;
}

bool ReadableRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only items without their own tooltip get the full display text, shown over the item's
    // rectangle; all other cases go to the default handling.
    if (event && view && event->type() == QEvent::ToolTip && index.isValid() &&
        index.data(Qt::ToolTipRole).toString().isEmpty()) {
        if (isElided(option, index)) {
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(),
                               view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
