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

namespace
{

// A check box whose caption has a gap ("Üstten      mm boşluk bırak") with a
// spin field placed inside it.
QCheckBox *marginBox(const QString &caption, const QString &lead, QSpinBox *spin, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    spin->setParent(box);
    QStyleOptionButton opt;
    opt.initFrom(box);
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, box) +
                          box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, box);
    const int gapStart = indicator + box->fontMetrics().horizontalAdvance(lead + QLatin1Char(' '));
    const int gapWidth = box->fontMetrics().horizontalAdvance(caption.mid(lead.size())) -
                         box->fontMetrics().horizontalAdvance(QStringLiteral("mm boşluk bırak"));
    const int spaceWidth = box->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    spin->setFixedWidth(std::max(gapWidth - spaceWidth - 4, 44));
    box->setMinimumHeight(spin->sizeHint().height() + 2);
    spin->move(gapStart, (box->minimumHeight() - spin->sizeHint().height()) / 2);
    return box;
}

} // namespace

TFAyarlar::TFAyarlar(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setProperty("helpContext", 120);

    auto *group = new QGroupBox(this);
    m_rbLogo = new QRadioButton(QStringLiteral("Firma Adı ve Logosu için resim kullan"), group);
    m_rbAntetli = new QRadioButton(QStringLiteral("Antetli Kağıda Basılacak"), group);
    m_rgAntet = new QButtonGroup(this);
    m_rgAntet->addButton(m_rbLogo, 0);
    m_rgAntet->addButton(m_rbAntetli, 1);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_rbLogo);
    groupLayout->addWidget(m_rbAntetli);
    connect(m_rgAntet, &QButtonGroup::idClicked, this, [this] { rgAntetClick(); });

    m_lblLogo = new QLabel(QStringLiteral("Firma Adı ve Logosunu içeren resimi seçiniz"), this);
    m_edLogo = new QLineEdit(this);
    m_edLogo->setMinimumWidth(320);
    m_btnLogo = new QToolButton(this);
    m_btnLogo->setText(QStringLiteral("..."));
    connect(m_btnLogo, &QToolButton::clicked, this, &TFAyarlar::btnLogoClick);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(m_edLogo);
    logoRow->addWidget(m_btnLogo);

    m_seUst = new QSpinBox;
    m_seUst->setRange(SettingsForm::TopMinimum, SettingsForm::MarginMaximum);
    m_seAlt = new QSpinBox;
    m_seAlt->setRange(SettingsForm::BottomMinimum, SettingsForm::MarginMaximum);
    m_cbUst = marginBox(QStringLiteral("Üstten                    mm boşluk bırak"),
                        QStringLiteral("Üstten"), m_seUst, this);
    m_cbAlt = marginBox(QStringLiteral("Alttan                     mm boşluk bırak"),
                        QStringLiteral("Alttan"), m_seAlt, this);

    m_btnTamam = new QPushButton(QStringLiteral("&TAMAM"), this);
    m_btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    m_btnTamam->setDefault(true);
    connect(m_btnTamam, &QPushButton::clicked, this, &TFAyarlar::btnTamamClick);
    connect(m_btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnTamam);
    buttons->addWidget(m_btnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_lblLogo);
    layout->addLayout(logoRow);
    layout->addWidget(m_cbUst);
    layout->addWidget(m_cbAlt);
    layout->addStretch();
    layout->addLayout(buttons);
    load(AppSettings());
}

void TFAyarlar::load(const AppSettings &s)
{
    const SettingsForm f = settingsFormFrom(s);
    (f.letterheadMode == 0 ? m_rbLogo : m_rbAntetli)->setChecked(true);
    m_edLogo->setText(f.logoFile);
    m_seUst->setValue(f.topMargin);
    m_cbUst->setChecked(f.topUsed);
    m_seAlt->setValue(f.bottomMargin);
    m_cbAlt->setChecked(f.bottomUsed);
    rgAntetClick();
}

SettingsForm TFAyarlar::form() const
{
    SettingsForm f;
    f.letterheadMode = m_rbLogo->isChecked() ? 0 : 1;
    f.logoFile = m_edLogo->text();
    f.topMargin = m_seUst->value();
    f.topUsed = m_cbUst->isChecked();
    f.bottomMargin = m_seAlt->value();
    f.bottomUsed = m_cbAlt->isChecked();
    return f;
}

void TFAyarlar::rgAntetClick()
{
    const SettingsForm f = form();
    m_cbUst->setVisible(f.marginsVisible());
    m_cbAlt->setVisible(f.marginsVisible());
    m_lblLogo->setVisible(f.logoVisible());
    m_edLogo->setVisible(f.logoVisible());
    m_btnLogo->setVisible(f.logoVisible());
}

void TFAyarlar::btnLogoClick()
{
    const QString current = m_edLogo->text().trimmed();
    const auto file =
        dialogs().openFile(QStringLiteral("Logoyu Seçiniz"),
                           current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                           QStringLiteral("BMP Dosyalar|*.bmp"));
    if (!file || file->isEmpty())
        return;
    QString name = *file;
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name))
        name += QStringLiteral(".bmp");
    m_edLogo->setText(name);
}

void TFAyarlar::btnTamamClick()
{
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
    TFAyarlar dialog(parent);
    dialog.load(settings());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    applySettingsForm(dialog.form(), settings());
    saveSettings();
    return true;
}
