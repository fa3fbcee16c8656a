/*
 * Paints each step-list entry itself: a solid background chosen by selection and focus, a 16×16
 * status icon for visible entries, and the entry text without its leading code character. The
 * colours depend on whether the entry is visible, and the model supplies VisibleRole and DoneRole
 * to drive these choices.
 */
#include "poolcalc/ui/steplistdelegate.h"

#include <QPainter>
#include <QPainterPath>

// A green disc with a white tick, drawn anew on each call.
QPixmap StepListDelegate::doneIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 170, 0));
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QPainterPath tick;
    tick.moveTo(4.5, 8.5);
    tick.lineTo(7, 11);
    tick.lineTo(11.5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return pm;
}

// A yellow disc with a short vertical stroke above a dot.
QPixmap StepListDelegate::openIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 200, 0));
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(120, 80, 0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
    p.drawPoint(QPointF(8, 11.5));
    return pm;
}

QSize StepListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Font height plus 6 pixels, but at least 20: a 15-pixel font gives 21.
    return {120, qMax(20, option.fontMetrics.height() + 6)};
}

void StepListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const bool visible = index.data(VisibleRole).toBool();
    const bool done = index.data(DoneRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = selected && (option.state & QStyle::State_HasFocus);
    // These defaults apply to unselected entries; hidden entries get dimmer text in every state.
    QColor back(0, 0, 128), fore = visible ? QColor(0, 255, 255) : QColor(0, 128, 128);
    if (focused) {
        back = QColor(0, 0, 255);
        fore = visible ? QColor(255, 255, 255) : QColor(192, 192, 192);
    } else if (selected) {
        back = QColor(255, 255, 255);
        fore = visible ? QColor(0, 160, 0) : QColor(192, 192, 192);
    }
    painter->save();
    painter->fillRect(option.rect, back);
    const QRect iconRect(option.rect.left() + 3, option.rect.center().y() - 7, 16, 16);
    if (visible)
        painter->drawPixmap(iconRect, done ? doneIcon() : openIcon());
    QString text = index.data(Qt::DisplayRole).toString();
    // Only a first character with a code point of at most 35 is dropped, so ordinary text keeps
    // its first letter.
    if (!text.isEmpty() && text.at(0).unicode() <= 35)
        text.remove(0, 1); // the first character is the section's code
    painter->setPen(fore);
    QFont f = option.font;
    f.setBold(selected);
    painter->setFont(f);
    // Text starts 24 pixels in, past the icon, even for hidden entries that show no icon, and is
    // elided at the right to fit.
    const QRect textRect = option.rect.adjusted(24, 0, -2, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}
