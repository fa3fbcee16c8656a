/*
 * Measures start-up for a benchmark. When the report variable names a file, a probe watches the
 * main window for its first paint and appends the time since the process started. It then waits
 * kIdleMs, appends the resident memory, closes every window and quits. Both figures are read from
 * /proc, so where it cannot be opened they come out as -1.
 */
#include "app/startupprobe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kIdleMs = 3000;

// Milliseconds since this process started (the kernel's start time of the
// process against the boot clock); -1 where /proc is missing.
double msSinceProcessStart()
{
    QFile stat(u"/proc/self/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Index 19 after the split is the process start time in clock ticks since boot; dividing by
    // _SC_CLK_TCK gives seconds, e.g. 500 ticks at 100 per second is 5000 ms, subtracted from the
    // boot clock now.
    const double startTicks = fields.value(19).toDouble(); // field 22 of the line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000 - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

qint64 residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class StartupProbe : public QObject
{
public:
    StartupProbe(QWidget *window, const QString &file) : QObject(window), m_file(file)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Only the first paint is timed; the filter is removed so later events no longer pass
            // through the probe.
            watched->removeEventFilter(this);
            write("painted-ms "_ba + QByteArray::number(msSinceProcessStart(), 'f', 0) + '\n');
            QTimer::singleShot(kIdleMs, this, [this] {
                write("idle-rss-kb "_ba + QByteArray::number(residentKb()) + '\n');
                QApplication::closeAllWindows();
                QApplication::quit();
            });
        }
        // Events are never consumed, so the window paints as usual.
        return false;
    }

private:
    void write(const QByteArray &line)
    {
        QFile f(m_file);
        if (f.open(QIODevice::Append))
            f.write(line);
    }

    QString m_file;
    bool m_painted = false;
};

} // namespace

void installStartupProbe(QWidget *mainWindow)
{
    const QString file = qEnvironmentVariable("ORVAK_STARTUP_REPORT");
    if (!file.isEmpty())
        new StartupProbe(mainWindow, file);
}
