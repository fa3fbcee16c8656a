#pragma once

#include <QtGlobal>

#include <functional>

namespace online
{

// When the online index is fetched next: two hours after a tick, five minutes
// after a failed or rejected fetch. Time comes from a clock in milliseconds
// (a steady clock by default; tests hand in their own).
class FetchSchedule
{
public:
    using Clock = std::function<qint64()>;
    static constexpr qint64 NormalInterval = 7200000;
    static constexpr qint64 RetryInterval = 300000;

    explicit FetchSchedule(Clock clock = {});

    // The timer starts with the normal interval.
    void start();
    qint64 now() const { return m_clock(); }
    qint64 interval() const { return m_interval; }
    // Milliseconds until the next tick (0 when it is due).
    qint64 remaining() const;
    // A tick when due: the timer runs on; true when a fetch should start (not
    // while one is running), which sets the normal interval.
    bool tick(bool busy);
    // The end of a fetch; a planned retry comes after the retry interval.
    void fetchEnded(bool retry);

private:
    Clock m_clock;
    qint64 m_interval = NormalInterval;
    qint64 m_due = 0;
};

} // namespace online
