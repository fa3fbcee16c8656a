/*
 * Shows an UpdateDownload's progress in a modal tool window and lets the user cancel it. The
 * constructor connects to the download's progress and ended signals, so run builds the window
 * before it starts the download. ended sets m_ended and accepts the dialog. reject cancels only a
 * download that has not ended, and closeEvent refuses to close until m_ended is set.
 */
#include "online/ui/downloadwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using online::UpdateDownload;

DownloadWindow::DownloadWindow(UpdateDownload &download, QWidget *parent)
    : QDialog(parent), m_download(download)
{
    setObjectName(u"TFINDIR"_s);
    setWindowTitle(u"Dosya indirme işlemi"_s);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint);
    auto *column = new QVBoxLayout(this);
    m_title = new QLabel(UpdateDownload::title(download.kind()), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    // Range 0..1 at value 0 draws an empty bar until the first progress signal comes.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    column->addWidget(m_progress);
    m_sizeLine = new QLabel(UpdateDownload::SearchingLine, this);
    column->addWidget(m_sizeLine);
    m_cancelButton = new QPushButton(u"Vazgeç"_s, this);
    column->addWidget(m_cancelButton, 0, Qt::AlignRight);
    connect(m_cancelButton, &QPushButton::clicked, this, &DownloadWindow::reject);
    connect(&download, &UpdateDownload::progress, this, [this](qint64 total, qint64 read) {
        // QProgressBar takes int, so larger sizes are clamped; a total of 0 gives the range 0..0,
        // which Qt draws as a busy indicator.
        m_progress->setRange(0, int(qMin<qint64>(total, INT_MAX)));
        m_progress->setValue(int(qMin<qint64>(read, INT_MAX)));
        m_sizeLine->setText(UpdateDownload::sizeLine(read, total));
    });
    connect(&download, &UpdateDownload::ended, this, [this](UpdateDownload::Outcome outcome) {
        // Set before accept so the reject path can no longer cancel a finished download.
        m_ended = true;
        if (outcome == UpdateDownload::Outcome::Succeeded) {
            // On success the line and the bar show the whole file, whatever the last progress
            // signal reported.
            const qint64 size = m_download.fileSize();
            m_sizeLine->setText(UpdateDownload::sizeLine(size, size));
            m_progress->setRange(0, 1);
            m_progress->setValue(1);
        }
        // Accepts on every outcome; run reads the outcome from the download, not from exec's
        // result.
        accept();
    });
    setFixedWidth(360);
}

void DownloadWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Uses the full screen geometry; for a 1920×1080 screen and a 360×150 frame the window
        // goes to x 1549, y 919.
        move(area.right() - frameGeometry().width() - 10, area.bottom() - frameGeometry().height() - 10);
    }
}

void DownloadWindow::reject()
{
    // "Vazgeç" and Escape end the download as cancelled.
    if (!m_ended)
        m_download.cancel();
    QDialog::reject();
}

void DownloadWindow::closeEvent(QCloseEvent *event)
{
    if (!m_ended) {
        event->ignore(); // Alt+F4 and the title bar do not stop the download
        return;
    }
    QDialog::closeEvent(event);
}

UpdateDownload::Outcome DownloadWindow::run(UpdateDownload &download, QWidget *parent)
{
    DownloadWindow window(download, parent);
    // Started only after the window exists, so its progress and ended connections are already in
    // place.
    download.start();
    // When start leaves the download no longer running, the window is never shown.
    if (download.outcome() == UpdateDownload::Outcome::Running)
        window.exec();
    return download.outcome();
}
