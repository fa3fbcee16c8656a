/*
 * Shows repair progress in a borderless dialog-style window. begin sets the first line, resets the
 * rest, centres and shows the window; progress updates the second line and the bar. end only hides
 * the window, so one window serves every repair of the run.
 */
#include "foundation/ui/maintenancewindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

MaintenanceWindow::MaintenanceWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), m_first(new QLabel(this)),
      m_second(new QLabel(this)), m_bar(new QProgressBar(this))
{
    setObjectName("TFBAKIM");
    setWindowTitle("Bakım işlemleri");
    auto *frame = new QVBoxLayout(this);
    auto *caption = new QLabel("Bakım işlemleri", this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    frame->addWidget(caption);
    frame->addWidget(m_first);
    frame->addWidget(m_second);
    m_bar->setRange(0, 100);
    frame->addWidget(m_bar);
    setMinimumWidth(420);
}

void MaintenanceWindow::begin(const QString &firstLine)
{
    m_first->setText(firstLine);
    m_second->clear();
    m_bar->setValue(0);
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // Painting and pending events, user input excluded, are handled here because the repair blocks
    // the event loop between calls.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MaintenanceWindow::progress(int percent, const QString &stepText)
{
    // The text keeps the percent as passed while the bar is clamped: progress(120, "x") shows
    // "%120 : x" with the bar at 100.
    m_second->setText("%" + QString::number(percent) + " : " + stepText);
    m_bar->setValue(qBound(0, percent, 100));
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MaintenanceWindow::end()
{
    hide();
}

QString MaintenanceWindow::firstLine() const
{
    return m_first->text();
}
QString MaintenanceWindow::secondLine() const
{
    return m_second->text();
}
int MaintenanceWindow::percent() const
{
    return m_bar->value();
}
