#include "catalogue/ui/mainwindow.h"

#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/settingsdialog.h"
#include "platform/help.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolBar>

TFMAIN::TFMAIN(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("ORVAK Fiyat Kataloğu ve Hesap - 2008"));
    setMinimumSize(755, 530);

    m_actAyarlar = new QAction(QStringLiteral("Ayarlar"), this);
    m_actHakkinda = new QAction(QStringLiteral("Hakkında"), this);
    m_actYardim = new QAction(QStringLiteral("Yardım"), this);
    m_actCikis = new QAction(QStringLiteral("Çıkış"), this);
    m_actYardim->setShortcut(QKeySequence::HelpContents);
    connect(m_actAyarlar, &QAction::triggered, this, &TFMAIN::actAyarlarClick);
    connect(m_actHakkinda, &QAction::triggered, this, &TFMAIN::actHakkindaClick);
    connect(m_actYardim, &QAction::triggered, this, &TFMAIN::actYardimClick);
    connect(m_actCikis, &QAction::triggered, this, &QWidget::close);

    QMenu *program = menuBar()->addMenu(QStringLiteral("&Program"));
    program->addAction(m_actAyarlar);
    program->addSeparator();
    program->addAction(m_actCikis);
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Yardım"));
    help->addAction(m_actYardim);
    help->addAction(m_actHakkinda);

    QToolBar *tools = addToolBar(QStringLiteral("Araçlar"));
    tools->setObjectName(QStringLiteral("tbAraclar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(m_actAyarlar);
    tools->addAction(m_actHakkinda);
    tools->addAction(m_actYardim);
    tools->addAction(m_actCikis);

    auto *client = new QLabel(this);
    client->setAutoFillBackground(true);
    QPalette p = client->palette();
    p.setColor(QPalette::Window, Qt::white);
    client->setPalette(p);
    setCentralWidget(client);
}

void TFMAIN::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (m_splash)
        m_splash->close();
}

void TFMAIN::actAyarlarClick()
{
    editSettings(this);
}

void TFMAIN::actHakkindaClick()
{
    showAbout(this);
}

void TFMAIN::actYardimClick()
{
    showHelp();
}
