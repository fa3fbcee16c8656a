#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

// The about window, in two forms: the splash shown during start-up (no
// button, no links, no modal loop) and the modal about box.
class TFHAKKINDA : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Splash, About };
    TFHAKKINDA(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QLabel *lblResim() const { return m_lblResim; }
    QLabel *lblYil() const { return m_lblYil; }
    QLabel *lblBaslik() const { return m_lblBaslik; }
    QLabel *lblNet() const { return m_lblNet; }
    QLabel *lblEposta() const { return m_lblEposta; }
    QLabel *lblWeb() const { return m_lblWeb; }
    QLabel *lblGuncelleme() const { return m_lblGuncelleme; }
    QPushButton *btnTamam() const { return m_btnTamam; }

    // The picture of the window: "hakkinda.png" or "hakkinda.bmp" of the
    // installation folder when there is one, else a drawn one.
    static QPixmap picture();
    static QPixmap drawnPicture();

private:
    void lblEpostaClick();
    void lblWebClick();

    Mode m_mode;
    QLabel *m_lblResim;
    QLabel *m_lblYil;
    QLabel *m_lblBaslik;
    QLabel *m_lblNet;
    QLabel *m_lblEposta;
    QLabel *m_lblWeb;
    QLabel *m_lblGuncelleme;
    QPushButton *m_btnTamam;
};

// Creates and shows the splash at once; the main window closes it.
TFHAKKINDA *showSplash();
// The modal about box.
void showAbout(QWidget *parent = nullptr);
