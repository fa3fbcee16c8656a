#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

// The about window, in two forms: the splash shown during start-up (no
// button, no links, no modal loop) and the modal about box.
// Form name: TFHAKKINDA.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Splash, About };
    AboutDialog(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QLabel *pictureLabel() const { return m_pictureLabel; }
    QLabel *yearLabel() const { return m_yearLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *internetLabel() const { return m_internetLabel; }
    QLabel *emailLabel() const { return m_emailLabel; }
    QLabel *webLabel() const { return m_webLabel; }
    QLabel *updateDateLabel() const { return m_updateDateLabel; }
    QPushButton *okButton() const { return m_okButton; }

    // The picture of the window: "hakkinda.png" or "hakkinda.bmp" of the
    // installation folder when there is one, else a drawn one.
    static QPixmap picture();
    static QPixmap drawnPicture();

private:
    void emailClicked();
    void webClicked();

    Mode m_mode;
    QLabel *m_pictureLabel;
    QLabel *m_yearLabel;
    QLabel *m_titleLabel;
    QLabel *m_internetLabel;
    QLabel *m_emailLabel;
    QLabel *m_webLabel;
    QLabel *m_updateDateLabel;
    QPushButton *m_okButton;
};

// Creates and shows the splash at once; the main window closes it.
AboutDialog *showSplash();
// The modal about box.
void showAbout(QWidget *parent = nullptr);
