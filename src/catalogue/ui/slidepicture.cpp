/*
 * Shows a picture that replaces the previous one through an animated transition. startTransition
 * keeps the outgoing picture, and a QVariantAnimation drives a progress value from 0 to 1 over the
 * transition time, repainting on each step. paintEvent blends the old and new pictures by that
 * progress using the chosen effect. When the animation ends on its own, the old picture is dropped
 * and transitionFinished is emitted; stopTransition jumps to the end without that signal.
 */
#include "catalogue/ui/slidepicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace
{

// Length of every transition in milliseconds, whatever the effect.
constexpr int kTransitionMs = 1200;

} // namespace

SlidePicture::SlidePicture(QWidget *parent) : QWidget(parent)
{
    // The white fill shows around any picture that placed() centres with room to spare.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kTransitionMs);
    // Each animation step stores the progress and repaints, so paintEvent always reads the latest
    // value.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
    // On a natural end the progress is forced to exactly 1 and the old picture is released before
    // the signal, so listeners see a settled widget.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        m_previous = QPixmap();
        update();
        emit transitionFinished();
    });
}

void SlidePicture::startTransition(const QPixmap &picture, int effect)
{
    // Any running transition is ended first, so the picture then on screen becomes the outgoing
    // one, not a half-blended frame.
    stopTransition();
    m_previous = m_current;
    m_current = picture;
    m_effect = effect;
    m_progress = 0;
    m_animation->start();
}

void SlidePicture::stopTransition()
{
    if (m_animation->state() == QAbstractAnimation::Running) {
        // Ends at once on the new picture; the completion is not reported.
        QSignalBlocker block(m_animation);
        m_animation->stop();
    }
    // Also runs when nothing was animating; an idle call only repaints the current picture.
    m_progress = 1;
    m_previous = QPixmap();
    update();
}

bool SlidePicture::isTransitionRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

// A picture that fits keeps its own size; a larger one is scaled down with its proportions kept.
// Either way it is centred: 800 x 600 in a 400 x 400 widget becomes 400 x 300 at (0, 50). A null
// picture gives an empty rectangle.
QRect SlidePicture::placed(const QPixmap &pm) const
{
    if (pm.isNull())
        return {};
    QSize size = pm.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void SlidePicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect to = placed(m_current);
    // No blend is drawn once progress reaches 1, or when there is no outgoing picture, as after a
    // stop or for the first picture.
    if (m_progress >= 1 || m_previous.isNull()) {
        if (!m_current.isNull())
            p.drawPixmap(to, m_current);
        return;
    }
    const QRect from = placed(m_previous);
    const qreal t = m_progress;
    const int w = width();
    const int h = height();
    // Six effect families; the effect number picks the family and its direction.
    switch (m_effect % 6) {
    case 0: // cross fade
        p.drawPixmap(from, m_previous);
        // Only the new picture is faded in; the old one underneath stays fully opaque.
        p.setOpacity(t);
        p.drawPixmap(to, m_current);
        break;
    case 1: { // wipe from the left or the right
        p.drawPixmap(from, m_previous);
        const int x = int(w * t);
        // Effect 7 gives family 1 and 7 / 6 = 1, which is odd, so the strip grows from the right
        // edge: at t = 0.5 in a 400-wide widget it spans x 200 to 400.
        const QRect clip = (m_effect / 6) % 2 ? QRect(w - x, 0, x, h) : QRect(0, 0, x, h);
        p.setClipRect(clip);
        p.drawPixmap(to, m_current);
        break;
    }
    case 2: { // wipe from the top or the bottom
        p.drawPixmap(from, m_previous);
        const int y = int(h * t);
        const QRect clip = (m_effect / 6) % 2 ? QRect(0, h - y, w, y) : QRect(0, 0, w, y);
        p.setClipRect(clip);
        p.drawPixmap(to, m_current);
        break;
    }
    case 3: { // slide in, pushing the old picture out
        const int dx = int(w * t);
        p.drawPixmap(from.translated(dx, 0), m_previous);
        // Both pictures move right by the same amount, the new one starting a full width to the
        // left: at t = 0.5 with w = 400, the old is shifted by 200 and the new sits at -200.
        p.drawPixmap(to.translated(dx - w, 0), m_current);
        break;
    }
    case 4: { // box opening from the centre
        p.drawPixmap(from, m_previous);
        // At t = 0 the box is 1 x 1 at the centre. At t = 1 it starts at the corner and covers the
        // whole widget.
        const QRect box(QPoint(int(w / 2 * (1 - t)), int(h / 2 * (1 - t))),
                        QSize(int(w * t) + 1, int(h * t) + 1));
        p.setClipRect(box);
        p.drawPixmap(to, m_current);
        break;
    }
    default: { // circle opening from the centre
        p.drawPixmap(from, m_previous);
        QPainterPath circle;
        // The radius reaches half the diagonal at t = 1, so the circle then also covers the
        // corners.
        const qreal r = std::hypot(w, h) / 2 * t;
        circle.addEllipse(QPointF(w / 2.0, h / 2.0), r, r);
        p.setClipPath(circle);
        p.drawPixmap(to, m_current);
        break;
    }
    }
}
