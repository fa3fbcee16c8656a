/*
 * Lets the user set the installation and data folders. The boxes are read-only, so a folder
 * changes only through its "..." button. The picked folder goes to installFolderChosen or
 * dataFolderChosen, which update the FolderChoice, and refresh then copies that choice to the
 * boxes, their colours, TAMAM and the focus. chooseFolders seeds the choice from appState() and
 * centres the dialog. Only when the dialog is accepted does it write both folders back with a
 * trailing slash.
 */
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

using namespace Qt::StringLiterals;

namespace
{

// Base and Window both get the colour, so it holds whichever role the style paints for a read-only
// box.
void paintField(QLineEdit *edit, bool valid)
{
    QPalette p = edit->palette();
    const QColor back = valid ? DataDirDialog::validColour() : DataDirDialog::invalidColour();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Text, Qt::white);
    edit->setPalette(p);
}

} // namespace

QColor DataDirDialog::validColour()
{
    return QColor(0x00, 0x80, 0x00);
}

QColor DataDirDialog::invalidColour()
{
    return QColor(Qt::black);
}

// An empty programName falls back to programFileName(); the name goes to every FolderChoice call.
DataDirDialog::DataDirDialog(QWidget *parent, const QString &programName)
    : QDialog(parent), m_programName(programName.isEmpty() ? programFileName() : programName)
{
    setObjectName(u"TFDATADIR"_s);
    setWindowTitle(u"Aşağıdaki klasörleri seçiniz"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setProperty("helpContext", 150);

    m_installFolderEdit = new QLineEdit(this);
    m_dataFolderEdit = new QLineEdit(this);
    for (QLineEdit *e : {m_installFolderEdit, m_dataFolderEdit}) {
        e->setReadOnly(true);
        e->setMinimumWidth(380);
        // Enter moves on to the next control.
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    m_installFolderButton = new QToolButton(this);
    m_dataFolderButton = new QToolButton(this);
    m_installFolderButton->setText(u"..."_s);
    m_dataFolderButton->setText(u"..."_s);
    connect(m_installFolderButton, &QToolButton::clicked, this,
            &DataDirDialog::chooseInstallFolder);
    connect(m_dataFolderButton, &QToolButton::clicked, this, &DataDirDialog::chooseDataFolder);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Kurulum Klasörü"_s, this), 0, 0, 1, 2);
    grid->addWidget(m_installFolderEdit, 1, 0);
    grid->addWidget(m_installFolderButton, 1, 1);
    grid->addWidget(new QLabel(u"Data Klsörü"_s, this), 2, 0, 1, 2);
    grid->addWidget(m_dataFolderEdit, 3, 0);
    grid->addWidget(m_dataFolderButton, 3, 1);

    m_okButton = new QPushButton(u"TAMAM"_s, this);
    m_cancelButton = new QPushButton(u"Vazgeç"_s, this);
    // Neither button is auto-default, so Enter typed in a box is not turned into a click on TAMAM
    // or Vazgeç.
    for (QPushButton *b : {m_okButton, m_cancelButton})
        b->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    setTabOrder(m_installFolderEdit, m_installFolderButton);
    setTabOrder(m_installFolderButton, m_dataFolderEdit);
    setTabOrder(m_dataFolderEdit, m_dataFolderButton);
    setTabOrder(m_dataFolderButton, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DataDirDialog::load(const QString &installFolder, const QString &dataFolder,
                         const QString &programFolder)
{
    // The choice is replaced as a whole and shown at once; load has to run before exec, because
    // the constructor leaves both boxes empty.
    m_choice = openFolderChoice(installFolder, dataFolder, programFolder, m_programName);
    refresh();
}

void DataDirDialog::refresh()
{
    m_installFolderEdit->setText(m_choice.installText);
    m_dataFolderEdit->setText(m_choice.dataText);
    paintField(m_installFolderEdit, m_choice.installValid);
    paintField(m_dataFolderEdit, m_choice.dataValid);
    m_okButton->setEnabled(m_choice.confirmEnabled());
    // Focus moves only when the choice asks for the data folder; otherwise it stays where it is.
    if (m_choice.focusOnData())
        m_dataFolderEdit->setFocus();
}

void DataDirDialog::chooseInstallFolder()
{
    const auto folder =
        dialogs().chooseFolder(u"Klasörü seçiniz"_s,
                               u"Kurulum klasörünü seçiniz."_s, m_choice.installText);
    // A cancelled folder dialog or an empty path leaves the choice as it was; the current text
    // serves as the start folder.
    if (!folder || folder->isEmpty())
        return;
    installFolderChosen(m_choice, *folder, m_programName);
    refresh();
}

void DataDirDialog::chooseDataFolder()
{
    const auto folder =
        dialogs().chooseFolder(u"Klasörü seçiniz"_s,
                               u"DATA klasörünü seçiniz."_s, m_choice.dataText);
    if (!folder || folder->isEmpty())
        return;
    dataFolderChosen(m_choice, *folder, m_programName);
    refresh();
}

bool chooseFolders(QWidget *parent)
{
    DataDirDialog dialog(parent);
    dialog.load(appState().installFolder, appState().dataFolder, programFolder());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        dialog.adjustSize();
        // adjustSize comes first so rect() has the final size; the dialog is then centred on the
        // screen's available area.
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    // A rejected dialog leaves appState() untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The trailing slash lets later code append a file name directly, as AboutDialog::picture does
    // with the installation folder.
    appState().installFolder = ensureTrailingSlash(dialog.choice().installText);
    appState().dataFolder = ensureTrailingSlash(dialog.choice().dataText);
    return true;
}
