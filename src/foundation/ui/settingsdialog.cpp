/*
 * Builds and runs the settings dialog, which chooses between a logo picture and letterhead paper
 * with top and bottom margins. The constructor lays out the widgets and loads default settings.
 * load() copies a SettingsForm into the widgets and form() reads one back, while paperChosen()
 * shows only the widgets the chosen mode uses. confirm() checks the form before accepting, and
 * editSettings() applies and saves the form only when the dialog ends accepted.
 */
#include "foundation/ui/settingsdialog.h"

#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// A check box whose caption has a gap ("Üstten      mm boşluk bırak") with a
// spin field placed inside it.
QCheckBox *marginBox(const QString &caption, const QString &lead, QSpinBox *spin, QWidget *parent)
{
    // The spin box becomes a child of the check box, so it is shown, hidden and moved with it; the
    // blanks in `caption` make its room.
    auto *box = new QCheckBox(caption, parent);
    spin->setParent(box);
    QStyleOptionButton opt;
    opt.initFrom(box);
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, box) +
                          box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, box);
    // The gap starts after the indicator, its label spacing and the lead word with one blank.
    const int gapStart = indicator + box->fontMetrics().horizontalAdvance(lead + QLatin1Char(' '));
    // The caption after the lead, minus its fixed tail, leaves the width of the blanks, so the
    // caption must end in exactly "mm boşluk bırak". The spin box takes that width less one blank
    // and 4 pixels, and never less than 44.
    const int gapWidth = box->fontMetrics().horizontalAdvance(caption.mid(lead.size())) -
                         box->fontMetrics().horizontalAdvance(u"mm boşluk bırak"_s);
    const int spaceWidth = box->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    spin->setFixedWidth(std::max(gapWidth - spaceWidth - 4, 44));
    // The box is 2 pixels taller than the spin box, so the centred spin box has one pixel above
    // and one below.
    box->setMinimumHeight(spin->sizeHint().height() + 2);
    spin->move(gapStart, (box->minimumHeight() - spin->sizeHint().height()) / 2);
    return box;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TFAyarlar"_s);
    setWindowTitle(u"Ayarlar"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setProperty("helpContext", 120);

    auto *group = new QGroupBox(this);
    m_logoChoice = new QRadioButton(u"Firma Adı ve Logosu için resim kullan"_s, group);
    m_letterheadChoice = new QRadioButton(u"Antetli Kağıda Basılacak"_s, group);
    // Button ids 0 and 1 are the letterheadMode values used by load() and form().
    m_paperChoice = new QButtonGroup(this);
    m_paperChoice->addButton(m_logoChoice, 0);
    m_paperChoice->addButton(m_letterheadChoice, 1);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_logoChoice);
    groupLayout->addWidget(m_letterheadChoice);
    // Each click on either choice works out again which widgets are visible.
    connect(m_paperChoice, &QButtonGroup::idClicked, this, [this] { paperChosen(); });

    m_logoPreview = new QLabel(u"Firma Adı ve Logosunu içeren resimi seçiniz"_s, this);
    m_logoFile = new QLineEdit(this);
    m_logoFile->setMinimumWidth(320);
    m_logoButton = new QToolButton(this);
    m_logoButton->setText(u"..."_s);
    connect(m_logoButton, &QToolButton::clicked, this, &SettingsDialog::chooseLogo);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(m_logoFile);
    logoRow->addWidget(m_logoButton);

    // These are made without a parent; marginBox() gives them their check boxes as parents.
    m_topMargin = new QSpinBox;
    m_topMargin->setRange(SettingsForm::TopMinimum, SettingsForm::MarginMaximum);
    m_bottomMargin = new QSpinBox;
    m_bottomMargin->setRange(SettingsForm::BottomMinimum, SettingsForm::MarginMaximum);
    m_topMarginBox = marginBox(u"Üstten                    mm boşluk bırak"_s,
                               u"Üstten"_s, m_topMargin, this);
    m_bottomMarginBox = marginBox(u"Alttan                     mm boşluk bırak"_s,
                                  u"Alttan"_s, m_bottomMargin, this);

    m_okButton = new QPushButton(u"&TAMAM"_s, this);
    m_cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &SettingsDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_logoPreview);
    layout->addLayout(logoRow);
    layout->addWidget(m_topMarginBox);
    layout->addWidget(m_bottomMarginBox);
    layout->addStretch();
    layout->addLayout(buttons);
    // Defaults are loaded so every widget holds a valid state before any caller's load().
    load(AppSettings());
}

void SettingsDialog::load(const AppSettings &s)
{
    // Mode 0 checks the logo choice and any other value checks the letterhead choice; in the
    // exclusive group, checking one unchecks the other.
    const SettingsForm f = settingsFormFrom(s);
    (f.letterheadMode == 0 ? m_logoChoice : m_letterheadChoice)->setChecked(true);
    m_logoFile->setText(f.logoFile);
    m_topMargin->setValue(f.topMargin);
    m_topMarginBox->setChecked(f.topUsed);
    m_bottomMargin->setValue(f.bottomMargin);
    m_bottomMarginBox->setChecked(f.bottomUsed);
    // Visibility is refreshed here because setting the check state from code emits no idClicked.
    paperChosen();
}

SettingsForm SettingsDialog::form() const
{
    SettingsForm f;
    // letterheadMode comes only from the logo choice: checked gives 0, otherwise 1.
    f.letterheadMode = m_logoChoice->isChecked() ? 0 : 1;
    f.logoFile = m_logoFile->text();
    f.topMargin = m_topMargin->value();
    f.topUsed = m_topMarginBox->isChecked();
    f.bottomMargin = m_bottomMargin->value();
    f.bottomUsed = m_bottomMarginBox->isChecked();
    return f;
}

void SettingsDialog::paperChosen()
{
    // Visibility follows the widgets as they are now, not the stored settings.
    const SettingsForm f = form();
    m_topMarginBox->setVisible(f.marginsVisible());
    m_bottomMarginBox->setVisible(f.marginsVisible());
    m_logoPreview->setVisible(f.logoVisible());
    m_logoFile->setVisible(f.logoVisible());
    m_logoButton->setVisible(f.logoVisible());
}

void SettingsDialog::chooseLogo()
{
    // The file dialog opens in the folder of the current file, or in its default place when the
    // field is blank.
    const QString current = m_logoFile->text().trimmed();
    const auto file =
        dialogs().openFile(u"Logoyu Seçiniz"_s,
                           current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                           u"BMP Dosyalar|*.bmp"_s);
    // A cancelled dialog or an empty name leaves the field unchanged.
    if (!file || file->isEmpty())
        return;
    QString name = *file;
    // A name with no suffix that does not exist gets ".bmp", so "C:/resim" becomes "C:/resim.bmp";
    // an existing file without a suffix is kept as picked.
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name))
        name += u".bmp"_s;
    m_logoFile->setText(name);
}

void SettingsDialog::confirm()
{
    // The check receives a test that the logo path names an existing file. A non-empty message is
    // shown and the dialog stays open for correction.
    const QString problem =
        settingsFormProblem(form(), [](const QString &file) { return QFileInfo(file).isFile(); });
    if (!problem.isEmpty()) {
        dialogs().showInfo(problem);
        return;
    }
    accept();
}

bool editSettings(QWidget *parent)
{
    SettingsDialog dialog(parent);
    dialog.load(settings());
    // A cancelled dialog leaves settings() and the saved record untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    applySettingsForm(dialog.form(), settings());
    saveSettings();
    return true;
}
