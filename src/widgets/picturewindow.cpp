/*
 * Shows one picture in a modal dialog, either at its own size in a scroll area that fills the
 * screen's available area, or scaled down to fit when the check box is on. The constructor loads
 * the picture, builds the widgets and records the available screen area once. showFull and
 * fitToPageToggled both size the window from that stored area less the current frame margins, so
 * they rely on the constructor having set it first. fitScale is the pure sizing rule the fit mode
 * uses.
 */
#include "widgets/picturewindow.h"

#include "platform/pathcase.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PictureWindow::PictureWindow(const QString &file, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TFSBIMAGE");
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Backslashes become forward slashes before resolvePathCase sees the path. A file that does
    // not load leaves m_picture null, and the fit mode then falls back to showFull.
    QString path = file;
    path.replace(u'\\', u'/');
    m_picture.load(resolvePathCase(path));

    image = new QLabel(this);
    image->setPixmap(m_picture);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll = new QScrollArea(this);
    scroll->setWidget(image);
    scroll->setWidgetResizable(false);
    scroll->setBackgroundRole(QPalette::Base);
    fitToPageBox = new QCheckBox(u"Resmi Sayfaya Sığdır"_s, this);
    closeButton = new QPushButton(u"Kapat"_s, this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(fitToPageBox);
    bottom->addStretch();
    bottom->addWidget(closeButton);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(scroll, 1);
    l->addLayout(bottom);

    // Without a primary screen, the window works inside an 800 by 600 area at the origin.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        m_fullGeometry = s->availableGeometry();
    else
        m_fullGeometry = QRect(0, 0, 800, 600);
    showFull();
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(fitToPageBox, &QCheckBox::toggled, this, &PictureWindow::fitToPageToggled);
}

double PictureWindow::fitScale(const QSize &client, const QSize &picture)
{
    // An empty picture gives a scale of 1, which keeps the division below from dividing by zero.
    if (picture.isEmpty())
        return 1.0;
    // 50 pixels are held back on each axis, and the smaller ratio keeps the whole picture inside.
    // For a client of 1000×800 and a picture of 2000×1000: (800-50)/1000 = 0.75 and (1000-50)/2000
    // = 0.475, so the result is 0.475.
    return qMin(double(client.height() - 50) / picture.height(),
                double(client.width() - 50) / picture.width());
}

QMargins PictureWindow::frameMarginsNow() const
{
    // The window manager's frame once the window has one; before, a title bar
    // of the style's height.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // An outer rectangle equal to the inner one means the window manager has not framed the window
    // yet.
    if (outer != inner)
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

QRect PictureWindow::clientRoom() const
{
    return m_fullGeometry.marginsRemoved(frameMarginsNow());
}

void PictureWindow::showFull()
{
    image->setPixmap(m_picture);
    image->resize(m_picture.size());
    setGeometry(clientRoom());
}

void PictureWindow::fitToPageToggled()
{
    if (!fitToPageBox->isChecked() || m_picture.isNull()) {
        showFull();
        return;
    }
    // The window shrinks to the picture plus 30 pixels each way, and room for
    // the check box and button below it; all of it, frame included, stays on
    // the screen.
    const int below = qMax(closeButton->sizeHint().height(), fitToPageBox->sizeHint().height()) + 12;
    const QRect room = clientRoom();
    const double k = fitScale(room.size() - QSize(0, below), m_picture.size());
    // k can drop to zero or below when the room is smaller than the 50-pixel margin plus the
    // button row. The 0.01 floor and the 1×1 minimum keep the scaled size from being empty.
    const QSize scaled = (QSizeF(m_picture.size()) * qMax(k, 0.01)).toSize().expandedTo(QSize(1, 1));
    image->setPixmap(m_picture.scaled(scaled, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->resize(scaled);
    const QSize client(qMin(scaled.width() + 30, room.width()),
                       qMin(scaled.height() + 30 + below, room.height()));
    QRect placed(QPoint(), client);
    // The shrunken window is centred on the available area, not on its earlier position.
    placed.moveCenter(room.center());
    setGeometry(placed);
}

void showPicture(const QString &file, const QString &caption, QWidget *parent)
{
    // The dialog lives on the stack, and exec blocks until Kapat or Esc closes it.
    PictureWindow w(file, caption, parent);
    w.exec();
}
