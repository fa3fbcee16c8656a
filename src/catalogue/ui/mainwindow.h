/*
 * Declares the main window class, which hands out its four actions through const getters and holds
 * a splash widget together with a flag for its first show.
 */
#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;

// The main window of the program.
class TFMAIN : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFMAIN(QWidget *parent = nullptr);

    // The splash, closed when this window is first shown.
    void setSplash(QWidget *splash) { m_splash = splash; }

    QAction *actAyarlar() const { return m_actAyarlar; }
    QAction *actHakkinda() const { return m_actHakkinda; }
    QAction *actYardim() const { return m_actYardim; }
    QAction *actCikis() const { return m_actCikis; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void actAyarlarClick();
    void actHakkindaClick();
    void actYardimClick();

    // QPointer resets itself to null if the splash is deleted elsewhere, so it can be tested
    // before it is closed.
    QPointer<QWidget> m_splash;
    bool m_shown = false;
    QAction *m_actAyarlar;
    QAction *m_actHakkinda;
    QAction *m_actYardim;
    QAction *m_actCikis;
};
