#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// The picture of the slideshow with its transition effects.
class SlidePicture : public QWidget
{
    Q_OBJECT
public:
    explicit SlidePicture(QWidget *parent = nullptr);

    // Shows `picture` with the transition `effect` (1 to 150).
    void startTransition(const QPixmap &picture, int effect);
    void stopTransition();
    bool isTransitionRunning() const;
    int effect() const { return m_effect; }

Q_SIGNALS:
    void transitionFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect placed(const QPixmap &pm) const;

    QPixmap m_previous;
    QPixmap m_current;
    int m_effect = 0;
    qreal m_progress = 1;
    QVariantAnimation *m_animation;
};
