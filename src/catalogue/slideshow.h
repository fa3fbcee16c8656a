#pragma once

#include <functional>

// The order of the picture slideshow shown while no page is open.
namespace catalogue
{

// The number of picture transition effects; effects are numbered 1 to this.
constexpr int kTransitionEffectCount = 150;
// Effects that are not used for the first two pictures of a cycle.
constexpr int kFirstPicturesExcludedFrom = 119;
constexpr int kFirstPicturesExcludedTo = 122;
// Pictures shown per cycle; every cycle begins with pictures 0 and 1.
constexpr int kSlideshowCycle = 10;
constexpr int kSlideshowIntervalMs = 5000;

class SlideshowOrder
{
public:
    // Returns a number from 0 to bound - 1.
    using RandomSource = std::function<int(int bound)>;

    // Without a source the system's random generator is used.
    explicit SlideshowOrder(RandomSource random = {});

    void setPictureCount(int count) { m_pictureCount = count; }
    int pictureCount() const { return m_pictureCount; }

    // The next picture: the first two pictures of a cycle are 0 and 1, then
    // random pictures from 2 on, never the one on screen twice in a row. -1
    // when there are no pictures. With too few pictures for a random choice
    // the pictures follow one another in turn.
    int nextPicture();
    // The transition effect for `picture`: a random effect from 1 to 150 other
    // than the current one, and not 119 to 122 for pictures 0 and 1.
    int nextEffect(int picture);

    int current() const { return m_current; }
    int currentEffect() const { return m_effect; }
    int shownInCycle() const { return m_shown; }

private:
    int draw(int bound);

    RandomSource m_random;
    int m_pictureCount = 0;
    int m_shown = 0;
    int m_current = -1;
    int m_effect = 0;
};

} // namespace catalogue
