#include "catalogue/slideshow.h"

#include <QRandomGenerator>

namespace catalogue
{

SlideshowOrder::SlideshowOrder(RandomSource random) : m_random(std::move(random))
{
}

int SlideshowOrder::draw(int bound)
{
    if (bound <= 1)
        return 0;
    const int value = m_random ? m_random(bound) : int(QRandomGenerator::global()->bounded(bound));
    return qBound(0, value, bound - 1);
}

int SlideshowOrder::nextPicture()
{
    if (m_pictureCount <= 0)
        return -1;
    if (m_shown % kSlideshowCycle == 0)
        m_shown = 0;
    int picture;
    if (m_shown < 2) {
        picture = m_shown < m_pictureCount ? m_shown : 0;
    } else if (m_pictureCount - 2 >= 2) {
        // At least two candidates from picture 2 on: one differs from the
        // picture on screen, so the draw ends.
        do {
            picture = 2 + draw(m_pictureCount - 2);
        } while (picture == m_current);
    } else {
        // Three pictures or fewer: no random choice avoids a repeat.
        picture = (m_current + 1) % m_pictureCount;
    }
    m_current = picture;
    ++m_shown;
    return picture;
}

int SlideshowOrder::nextEffect(int picture)
{
    int effect;
    for (;;) {
        effect = 1 + draw(kTransitionEffectCount);
        if (effect == m_effect)
            continue;
        if (picture < 2 && effect >= kFirstPicturesExcludedFrom &&
            effect <= kFirstPicturesExcludedTo)
            continue;
        break;
    }
    m_effect = effect;
    return effect;
}

} // namespace catalogue
