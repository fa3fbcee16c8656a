/*
 * Shows the navigation history in an always-on-top tool window, one owner-drawn row per entry.
 * fill rebuilds the rows from a NavigationHistory and stores each entry's kind in the item's user
 * role. The delegate reads that kind back and draws the row with the picture and caption colour
 * chosen by kindPicture and kindColor. Double-clicking a row closes the window, then emits
 * rowChosen with that row's index.
 */
#include "catalogue/ui/historywindow.h"

#include "catalogue/ui/toolpicture.h"
#include "widgets/windowbehaviour.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace catalogue;

namespace
{

class HistoryRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // As high as the tool bar pictures, or the font where it is taller.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 30,
                     std::max(24, readableRowHeight(option.fontMetrics)));
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto kind = HistoryKind(index.data(Qt::UserRole).toInt());
        // Selection is painted by hand: black background with a green caption, instead of the
        // style's highlight; unselected rows are white with the kind's colour.
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, selected ? Qt::black : Qt::white);
        p->drawPixmap(option.rect.left() + 5, option.rect.top(),
                      toolPicture(HistoryWindow::kindPicture(kind)));
        p->setPen(selected ? QColor(Qt::green) : HistoryWindow::kindColor(kind));
        p->setFont(option.font);
        // The caption starts 30 pixels in, past the 24-pixel picture drawn at left + 5, and 3
        // pixels down.
        const QRect text = option.rect.adjusted(30, 3, 0, 0);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }
};

} // namespace

HistoryWindow::HistoryWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TFHISTORY"_s);
    setWindowTitle(u"Tarihçe"_s);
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
        // Closing before emitting means the window is already hidden when the receiver acts on the
        // chosen row.
        close();
        emit rowChosen(row);
    });
}

void HistoryWindow::fill(const NavigationHistory &history)
{
    m_list->clear();
    for (int i = 0; i < history.count(); ++i) {
        const HistoryEntry e = history.entry(i);
        auto *item = new QListWidgetItem(e.displayText(), m_list);
        item->setData(Qt::UserRole, int(e.kind));
    }
    // The highlighted row follows the history's selected entry, so the current position is visible
    // on opening.
    m_list->setCurrentRow(history.selected());
}

int HistoryWindow::kindPicture(HistoryKind kind)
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
    // Reached only for a kind number outside the listed ones, such as an unexpected value read
    // back from the user role.
    return 14;
}

QColor HistoryWindow::kindColor(HistoryKind kind)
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
