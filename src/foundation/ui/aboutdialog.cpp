#include "foundation/ui/aboutdialog.h"

#include "foundation/about.h"
#include "foundation/appstate.h"
#include "foundation/pathcase.h"
#include "foundation/settings.h"
#include "platform/dialogs.h"
#include "platform/installsettings.h"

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

namespace
{

QLabel *textLabel(QWidget *parent, const QString &text, int pointSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QString linkText(const QString &shown)
{
    return QStringLiteral("<a href=\"#\" style=\"color:white\">%1</a>").arg(shown.toHtmlEscaped());
}

} // namespace

QPixmap TFHAKKINDA::drawnPicture()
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
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(54);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(24, 16, 300, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ORVAK"));
    p.end();
    return pm;
}

QPixmap TFHAKKINDA::picture()
{
    const QString folder = appState().installFolder;
    if (!folder.isEmpty()) {
        for (const char *name : {"hakkinda.png", "hakkinda.bmp"}) {
            const QPixmap pm(resolvePathCase(folder + QLatin1String(name)));
            if (!pm.isNull())
                return pm;
        }
    }
    return drawnPicture();
}

TFHAKKINDA::TFHAKKINDA(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setWindowTitle(about::caption());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setProperty("helpContext", 90);

    const QPixmap pm = picture();
    m_lblResim = new QLabel(this);
    m_lblResim->setPixmap(pm);
    m_lblResim->setGeometry(0, 0, pm.width(), pm.height());

    m_lblBaslik = textLabel(m_lblResim, QString(about::title()).replace("\r\n", "\n"), 15, true);
    m_lblBaslik->move(26, 92);
    m_lblYil = textLabel(m_lblResim, about::year(), 22, true);
    m_lblYil->adjustSize();
    m_lblYil->move(pm.width() - m_lblYil->width() - 20, 24);
    m_lblNet = textLabel(m_lblResim, QString(), 8, false);
    m_lblNet->hide();

    const InstallSettings &inst = installSettings();
    const bool links = mode == Mode::About;
    m_lblEposta = textLabel(m_lblResim, links ? linkText(inst.email) : inst.email, 9, false);
    m_lblWeb = textLabel(m_lblResim, links ? linkText(inst.webSite) : inst.webSite, 9, false);
    m_lblEposta->move(26, pm.height() - 48);
    m_lblWeb->move(26, pm.height() - 28);
    if (links) {
        for (QLabel *l : {m_lblEposta, m_lblWeb}) {
            l->setTextFormat(Qt::RichText);
            l->setCursor(Qt::PointingHandCursor);
        }
        connect(m_lblEposta, &QLabel::linkActivated, this, [this] { lblEpostaClick(); });
        connect(m_lblWeb, &QLabel::linkActivated, this, [this] { lblWebClick(); });
    }
    m_lblGuncelleme = textLabel(m_lblResim, QString(), 9, true);
    m_lblGuncelleme->move(26, pm.height() - 72);
    m_lblGuncelleme->hide();

    m_btnTamam = new QPushButton(about::okText(), this);
    connect(m_btnTamam, &QPushButton::clicked, this, &QDialog::accept);

    if (mode == Mode::Splash) {
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        m_btnTamam->hide();
        setFixedSize(pm.size());
    } else {
        const QString line = about::updateLine(settings().lastUpdateDate);
        if (!line.isEmpty()) {
            m_lblGuncelleme->setText(line);
            m_lblGuncelleme->show();
        }
        m_btnTamam->adjustSize();
        m_btnTamam->move((pm.width() - m_btnTamam->width()) / 2, pm.height() + 10);
        m_btnTamam->setDefault(true);
        setFixedSize(pm.width(), m_btnTamam->geometry().bottom() + 1 + 10);
    }
    for (QLabel *l : {m_lblBaslik, m_lblEposta, m_lblWeb, m_lblGuncelleme})
        l->adjustSize();
}

void TFHAKKINDA::lblEpostaClick()
{
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    QUrl url(QStringLiteral("mailto:") + installSettings().email);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), about::mailSubject());
    url.setQuery(query);
    if (!QDesktopServices::openUrl(url))
        dialogs().showInfo(QStringLiteral("Elektronik posta için bağlantı kurulamadı."));
}

void TFHAKKINDA::lblWebClick()
{
    if (!appState().webAvailable) {
        QApplication::beep();
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(installSettings().webSite)))
        dialogs().showInfo(QStringLiteral("İNTERNET bağlantısı kurulamadı."));
}

TFHAKKINDA *showSplash()
{
    auto *splash = new TFHAKKINDA(TFHAKKINDA::Mode::Splash);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(about::splashPosition(screen->size(), splash->lblResim()->size()));
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

void showAbout(QWidget *parent)
{
    TFHAKKINDA dialog(TFHAKKINDA::Mode::About, parent);
    dialog.exec();
}
