/*
 * Builds the about window over one picture: a file from the installation folder, or else one
 * painted in code. White text labels sit on it as children of the picture label. In Splash mode
 * the window is frameless, exactly the picture's size and has no button. In About mode the e-mail
 * and web texts become links, an update line may appear, and the OK button sits centred below the
 * picture. showSplash makes a splash that deletes itself when closed and lets it paint before
 * start-up goes on; showAbout runs the modal form and destroys it on return.
 */
#include "foundation/ui/aboutdialog.h"

#include "foundation/about.h"
#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "platform/dialogs.h"
#include "platform/installsettings.h"
#include "platform/pathcase.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace
{

// All overlay labels share Verdana, white text and a translucent background so the picture shows
// through; callers choose only the size and weight.
QLabel *textLabel(QWidget *parent, const QString &text, int pointSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    QFont f(u"Verdana"_s);
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The "#" target is never opened, because linkActivated only calls emailClicked or webClicked;
// escaping shows an address containing "&" or "<" as written.
QString linkText(const QString &shown)
{
    return u"<a href=\"#\" style=\"color:white\">%1</a>"_s.arg(shown.toHtmlEscaped());
}

} // namespace

QPixmap AboutDialog::drawnPicture()
{
    const QSize size(460, 300);
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient water(0, 0, 0, size.height());
    water.setColorAt(0.0, QColor(0x0B, 0x3D, 0x91));
    water.setColorAt(0.6, QColor(0x13, 0x7D, 0xC5));
    water.setColorAt(1.0, QColor(0x3F, 0xC1, 0xD9));
    p.fillRect(pm.rect(), water);
    // waves across the lower half
    for (int i = 0; i < 5; ++i) {
        QPainterPath wave;
        // Five lines at y 170, 194, ..., 266. Each 40-pixel step is a crest and a trough, and odd
        // lines crest 4 pixels lower. The alpha falls 70, 60, ..., 30, so lower lines fade.
        const int y = 170 + i * 24;
        wave.moveTo(0, y);
        for (int x = 0; x <= size.width(); x += 40) {
            wave.quadTo(x + 10, y - 10 + (i % 2) * 4, x + 20, y);
            wave.quadTo(x + 30, y + 10, x + 40, y);
        }
        p.setPen(QPen(QColor(255, 255, 255, 70 - i * 10), 2));
        p.drawPath(wave);
    }
    // a pool ladder on the right
    p.setPen(QPen(QColor(230, 236, 242), 6, Qt::SolidLine, Qt::RoundCap));
    // The rail climbs from y 250 to 120 and bends over to end at (405, 110). The second rail is
    // the same path 36 pixels to the right, and rungs at y 150, 190 and 230 join the two.
    QPainterPath rail;
    rail.moveTo(360, 250);
    rail.lineTo(360, 120);
    rail.quadTo(360, 90, 385, 90);
    rail.quadTo(405, 90, 405, 110);
    p.drawPath(rail);
    p.drawPath(rail.translated(36, 0));
    p.setPen(QPen(QColor(230, 236, 242), 4));
    for (int y = 150; y <= 230; y += 40)
        p.drawLine(360, y, 396, y);
    // the maker's name
    QFont f(u"Verdana"_s);
    f.setPixelSize(54);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(24, 16, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, u"ORVAK"_s);
    p.end();
    return pm;
}

QPixmap AboutDialog::picture()
{
    const QString folder = appState().installFolder;
    if (!folder.isEmpty()) {
        // PNG is tried before BMP; a missing or unreadable file gives a null pixmap and falls
        // through. The folder is joined to the name directly, so it must already end in a
        // separator.
        for (const char *name : {"hakkinda.png", "hakkinda.bmp"}) {
            const QPixmap pm(resolvePathCase(folder + QLatin1String(name)));
            if (!pm.isNull())
                return pm;
        }
    }
    return drawnPicture();
}

// Every label is a child of the picture label, so each move() below is relative to the picture's
// top-left corner.
AboutDialog::AboutDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(u"TFHAKKINDA"_s);
    setWindowTitle(about::caption());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setProperty("helpContext", 90);

    const QPixmap pm = picture();
    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setPixmap(pm);
    m_pictureLabel->setGeometry(0, 0, pm.width(), pm.height());

    m_titleLabel =
        textLabel(m_pictureLabel, QString(about::title()).replace("\r\n", "\n"), 15, true);
    m_titleLabel->move(26, 92);
    m_yearLabel = textLabel(m_pictureLabel, about::year(), 22, true);
    m_yearLabel->adjustSize();
    // adjustSize runs first so the width is known; the year then ends 20 pixels from the right
    // edge, e.g. a 90-pixel label on a 460-pixel picture lands at x 350.
    m_yearLabel->move(pm.width() - m_yearLabel->width() - 20, 24);
    m_internetLabel = textLabel(m_pictureLabel, QString(), 8, false);
    m_internetLabel->hide();

    const InstallSettings &inst = installSettings();
    const bool links = mode == Mode::About;
    m_emailLabel = textLabel(m_pictureLabel, links ? linkText(inst.email) : inst.email, 9, false);
    m_webLabel = textLabel(m_pictureLabel, links ? linkText(inst.webSite) : inst.webSite, 9, false);
    m_emailLabel->move(26, pm.height() - 48);
    m_webLabel->move(26, pm.height() - 28);
    if (links) {
        for (QLabel *l : {m_emailLabel, m_webLabel}) {
            l->setTextFormat(Qt::RichText);
            l->setCursor(Qt::PointingHandCursor);
        }
        connect(m_emailLabel, &QLabel::linkActivated, this, [this] { emailClicked(); });
        connect(m_webLabel, &QLabel::linkActivated, this, [this] { webClicked(); });
    }
    m_updateDateLabel = textLabel(m_pictureLabel, QString(), 9, true);
    m_updateDateLabel->move(26, pm.height() - 72);
    m_updateDateLabel->hide();

    m_okButton = new QPushButton(about::okText(), this);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    if (mode == Mode::Splash) {
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        m_okButton->hide();
        setFixedSize(pm.size());
    } else {
        const QString line = about::updateLine(settings().lastUpdateDate);
        if (!line.isEmpty()) {
            m_updateDateLabel->setText(line);
            m_updateDateLabel->show();
        }
        m_okButton->adjustSize();
        // The button sits 10 pixels below the picture, and the window adds 10 more under it: a
        // 300-pixel picture and a 30-pixel button end at y 339, giving a height of 350.
        m_okButton->move((pm.width() - m_okButton->width()) / 2, pm.height() + 10);
        m_okButton->setDefault(true);
        setFixedSize(pm.width(), m_okButton->geometry().bottom() + 1 + 10);
    }
    // Sizing the labels last lets each fit its final text, including an update line set just
    // above.
    for (QLabel *l : {m_titleLabel, m_emailLabel, m_webLabel, m_updateDateLabel})
        l->adjustSize();
}

void AboutDialog::emailClicked()
{
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    // QUrlQuery encodes the subject; when the system cannot open the address, the user gets an
    // information message instead.
    QUrl url(u"mailto:"_s + installSettings().email);
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, about::mailSubject());
    url.setQuery(query);
    if (!QDesktopServices::openUrl(url))
        dialogs().showInfo(u"Elektronik posta için bağlantı kurulamadı."_s);
}

void AboutDialog::webClicked()
{
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(installSettings().webSite)))
        dialogs().showInfo(u"İNTERNET bağlantısı kurulamadı."_s);
}

AboutDialog *showSplash()
{
    auto *splash = new AboutDialog(AboutDialog::Mode::Splash);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(about::splashPosition(screen->size(), splash->pictureLabel()->size()));
    // Showing, repainting and handling pending events, with user input excluded, draws the splash
    // before start-up work blocks the event loop.
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

void showAbout(QWidget *parent)
{
    AboutDialog dialog(AboutDialog::Mode::About, parent);
    dialog.exec();
}
