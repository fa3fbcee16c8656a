#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QFontMetrics;
class QWidget;

// How every window of the program behaves, in one place:
//
// - The mouse wheel changes a combo box or a number box only while it has the
//   focus; otherwise the wheel scrolls the panel the box lies in.
// - A window is placed inside the available geometry of its screen, with its
//   frame, when it is first shown; a window that was not placed explicitly
//   opens centred over its owner.
// - The rows of every list, tree and grid are as high as the font's full
//   height, so the dots of "Ö", "Ü" and "İ" are never cut; a cell whose text
//   does not fit shows the whole text as its tooltip.
//
// The program installs the filter on the application once at start-up.
class WindowBehaviour : public QObject
{
    Q_OBJECT
public:
    explicit WindowBehaviour(QObject *parent = nullptr);

    // Installs one filter on the running application (again: nothing).
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Whether the wheel may change this widget (a combo box or a number box): only
// while it has the focus. Other widgets are not concerned.
bool wheelChangesValue(const QWidget *widget);

// The frame rectangle that keeps a frame inside `area`: a frame larger than
// the area shrinks to it, then the frame moves in from any edge it crosses.
QRect frameInside(const QRect &frame, const QRect &area);

// The window's frame margins: the real ones once the window manager has
// given them, else an allowance for a title bar and borders.
QMargins windowFrameMargins(const QWidget *window);

// Moves and, where needed, shrinks a top-level window so that its frame lies
// inside the available geometry of the screen it opens on.
void placeOnScreen(QWidget *window);

// Centres a top-level window over its owner (the window that made it, else
// the program's active window); nothing without an owner.
void centreOverOwner(QWidget *window);

// The height of one list row for a font: ascent + descent + leading, plus a
// padding above and below.
int readableRowHeight(const QFontMetrics &metrics);

// Gives a list, tree or grid rows of readableRowHeight() and tooltips for cut
// texts. A view with a delegate of its own keeps it (that delegate sizes its
// rows with readableRowHeight() itself).
void makeRowsReadable(QAbstractItemView *view);

// The plain delegate of the program's lists: rows at least
// readableRowHeight() high, and a cell whose text is elided shows the whole
// text as its tooltip.
class ReadableRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Whether the display text of the cell is wider than the room it has.
    bool isElided(const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
