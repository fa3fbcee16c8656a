#pragma once

#include "foundation/settingsform.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The settings dialog: logo picture or letterhead paper with its margins.
class TFAyarlar : public QDialog
{
    Q_OBJECT
public:
    explicit TFAyarlar(QWidget *parent = nullptr);

    void load(const AppSettings &s);
    SettingsForm form() const;

    QRadioButton *rbLogo() const { return m_rbLogo; }
    QRadioButton *rbAntetli() const { return m_rbAntetli; }
    QLineEdit *edLogo() const { return m_edLogo; }
    QToolButton *btnLogo() const { return m_btnLogo; }
    QLabel *lblLogo() const { return m_lblLogo; }
    QCheckBox *cbUst() const { return m_cbUst; }
    QCheckBox *cbAlt() const { return m_cbAlt; }
    QSpinBox *seUst() const { return m_seUst; }
    QSpinBox *seAlt() const { return m_seAlt; }
    QPushButton *btnTamam() const { return m_btnTamam; }
    QPushButton *btnVazgec() const { return m_btnVazgec; }

private:
    void rgAntetClick();
    void btnLogoClick();
    void btnTamamClick();

    QButtonGroup *m_rgAntet;
    QRadioButton *m_rbLogo;
    QRadioButton *m_rbAntetli;
    QLabel *m_lblLogo;
    QLineEdit *m_edLogo;
    QToolButton *m_btnLogo;
    QCheckBox *m_cbUst;
    QCheckBox *m_cbAlt;
    QSpinBox *m_seUst;
    QSpinBox *m_seAlt;
    QPushButton *m_btnTamam;
    QPushButton *m_btnVazgec;
};

// Opens the settings dialog on settings(); when confirmed, the record is
// changed and saved. True when confirmed.
bool editSettings(QWidget *parent = nullptr);
