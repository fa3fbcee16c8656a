#include "foundation/ui/datadirdialog.h"

#include "foundation/appstate.h"
#include "foundation/folders.h"
#include "platform/dialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

void paintField(QLineEdit *edit, bool valid)
{
    QPalette p = edit->palette();
    const QColor back = valid ? TFDATADIR::validColour() : TFDATADIR::invalidColour();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Text, Qt::white);
    edit->setPalette(p);
}

} // namespace

QColor TFDATADIR::validColour()
{
    return QColor(0x00, 0x80, 0x00);
}

QColor TFDATADIR::invalidColour()
{
    return QColor(Qt::black);
}

TFDATADIR::TFDATADIR(QWidget *parent, const QString &programName)
    : QDialog(parent), m_programName(programName.isEmpty() ? programFileName() : programName)
{
    setWindowTitle(QStringLiteral("Aşağıdaki klasörleri seçiniz"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setProperty("helpContext", 150);

    m_edKurulum = new QLineEdit(this);
    m_edData = new QLineEdit(this);
    for (QLineEdit *e : {m_edKurulum, m_edData}) {
        e->setReadOnly(true);
        e->setMinimumWidth(380);
        // Enter moves on to the next control.
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    m_btnKurulum = new QToolButton(this);
    m_btnData = new QToolButton(this);
    m_btnKurulum->setText(QStringLiteral("..."));
    m_btnData->setText(QStringLiteral("..."));
    connect(m_btnKurulum, &QToolButton::clicked, this, &TFDATADIR::btnKurulumClick);
    connect(m_btnData, &QToolButton::clicked, this, &TFDATADIR::btnDataClick);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Kurulum Klasörü"), this), 0, 0, 1, 2);
    grid->addWidget(m_edKurulum, 1, 0);
    grid->addWidget(m_btnKurulum, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data Klsörü"), this), 2, 0, 1, 2);
    grid->addWidget(m_edData, 3, 0);
    grid->addWidget(m_btnData, 3, 1);

    m_btnTamam = new QPushButton(QStringLiteral("TAMAM"), this);
    m_btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    for (QPushButton *b : {m_btnTamam, m_btnVazgec})
        b->setAutoDefault(false);
    connect(m_btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnTamam);
    buttons->addWidget(m_btnVazgec);

    setTabOrder(m_edKurulum, m_btnKurulum);
    setTabOrder(m_btnKurulum, m_edData);
    setTabOrder(m_edData, m_btnData);
    setTabOrder(m_btnData, m_btnTamam);
    setTabOrder(m_btnTamam, m_btnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFDATADIR::load(const QString &installFolder, const QString &dataFolder,
                     const QString &programFolder)
{
    m_choice = openFolderChoice(installFolder, dataFolder, programFolder, m_programName);
    refresh();
}

void TFDATADIR::refresh()
{
    m_edKurulum->setText(m_choice.installText);
    m_edData->setText(m_choice.dataText);
    paintField(m_edKurulum, m_choice.installValid);
    paintField(m_edData, m_choice.dataValid);
    m_btnTamam->setEnabled(m_choice.confirmEnabled());
    if (m_choice.focusOnData())
        m_edData->setFocus();
}

void TFDATADIR::btnKurulumClick()
{
    const auto folder =
        dialogs().chooseFolder(QStringLiteral("Klasörü seçiniz"),
                               QStringLiteral("Kurulum klasörünü seçiniz."), m_choice.installText);
    if (!folder || folder->isEmpty())
        return;
    installFolderChosen(m_choice, *folder, m_programName);
    refresh();
}

void TFDATADIR::btnDataClick()
{
    const auto folder =
        dialogs().chooseFolder(QStringLiteral("Klasörü seçiniz"),
                               QStringLiteral("DATA klasörünü seçiniz."), m_choice.dataText);
    if (!folder || folder->isEmpty())
        return;
    dataFolderChosen(m_choice, *folder, m_programName);
    refresh();
}

bool chooseFolders(QWidget *parent)
{
    TFDATADIR dialog(parent);
    dialog.load(appState().installFolder, appState().dataFolder, programFolder());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        dialog.adjustSize();
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    appState().installFolder = ensureTrailingSlash(dialog.choice().installText);
    appState().dataFolder = ensureTrailingSlash(dialog.choice().dataText);
    return true;
}
