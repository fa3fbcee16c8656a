#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the step list: navy background, blue for the focused entry, white for
// the selected one, an icon for done/open sections and the colours of
// visible and hidden sections.
class StepListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role { VisibleRole = Qt::UserRole + 1, DoneRole };
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static QPixmap doneIcon();
    static QPixmap openIcon();
};
