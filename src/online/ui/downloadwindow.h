#pragma once

#include "online/updatedownload.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The window of a package download "Dosya indirme işlemi": a small tool window
// kept on top near the screen's bottom right corner, with the title, a
// progress bar, the size line and "Vazgeç" (or Escape). Alt+F4 does nothing.
class DownloadWindow : public QDialog
{
    Q_OBJECT
public:
    DownloadWindow(online::UpdateDownload &download, QWidget *parent = nullptr);

    // Runs the download to its end with the window shown.
    static online::UpdateDownload::Outcome run(online::UpdateDownload &download,
                                               QWidget *parent = nullptr);

    QProgressBar *progressBar() const { return m_progress; }
    QLabel *sizeLine() const { return m_sizeLine; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    online::UpdateDownload &m_download;
    QLabel *m_title;
    QProgressBar *m_progress;
    QLabel *m_sizeLine;
    QPushButton *m_cancelButton;
    bool m_ended = false;
};
