#pragma once

#include <QDialog>
#include <QPixmap>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The picture window: the picture at its own size in a scrolling area that
// covers the screen, or, with "Resmi Sayfaya Sığdır", scaled to fit with the
// window shrunk around it. Esc closes it.
// Form name: TFSBIMAGE.
class PictureWindow : public QDialog
{
    Q_OBJECT
public:
    PictureWindow(const QString &file, const QString &caption, QWidget *parent = nullptr);

    QScrollArea *scroll;
    QLabel *image;
    QCheckBox *fitToPageBox;
    QPushButton *closeButton;

    const QPixmap &picture() const { return m_picture; }
    // The scale "Resmi Sayfaya Sığdır" uses for a client area of `client`.
    static double fitScale(const QSize &client, const QSize &picture);

    void fitToPageToggled();

private:
    void showFull();
    QMargins frameMarginsNow() const;
    // The client area the window may take: the screen's available area less
    // the window's frame.
    QRect clientRoom() const;
    QPixmap m_picture;
    QRect m_fullGeometry;
};

// Shows the picture modally; a file that is not a picture gives an empty window.
void showPicture(const QString &file, const QString &caption, QWidget *parent = nullptr);
