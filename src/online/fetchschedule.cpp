/*
 * Decides on a millisecond clock when the next index fetch is due. tick starts a fetch only when
 * the due time has passed and nothing is running, and fetchEnded with a retry brings the next tick
 * forward.
 */
#include "online/fetchschedule.h"

#include <QElapsedTimer>

namespace online
{

FetchSchedule::FetchSchedule(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        // All schedules built without a clock share this one timer, started on first use.
        m_clock = [] {
            static QElapsedTimer timer;
            if (!timer.isValid())
                timer.start();
            return timer.elapsed();
        };
    }
}

void FetchSchedule::start()
{
    m_interval = NormalInterval;
    m_due = now() + m_interval;
}

qint64 FetchSchedule::remaining() const
{
    return qMax<qint64>(0, m_due - now());
}

bool FetchSchedule::tick(bool busy)
{
    if (remaining() > 0)
        return false;
    // While busy, the due time moves one interval on and no fetch starts.
    if (busy) {
        m_due = now() + m_interval;
        return false;
    }
    m_interval = NormalInterval;
    m_due = now() + m_interval;
    return true;
}

void FetchSchedule::fetchEnded(bool retry)
{
    if (!retry)
        return;
    m_interval = RetryInterval;
    m_due = now() + m_interval;
}

} // namespace online
