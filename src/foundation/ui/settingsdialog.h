/*
 * Declares the settings dialog and editSettings(), which runs the dialog on the application's
 * settings record and saves the record on confirmation.
 */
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
// Form name: TFAyarlar.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    void load(const AppSettings &s);
    SettingsForm form() const;

    // The accessors hand out the child widgets, which the dialog keeps owning through Qt
    // parenting.
    QRadioButton *logoChoice() const { return m_logoChoice; }
    QRadioButton *letterheadChoice() const { return m_letterheadChoice; }
    QLineEdit *logoFile() const { return m_logoFile; }
    QToolButton *logoButton() const { return m_logoButton; }
    QLabel *logoPreview() const { return m_logoPreview; }
    QCheckBox *topMarginBox() const { return m_topMarginBox; }
    QCheckBox *bottomMarginBox() const { return m_bottomMarginBox; }
    QSpinBox *topMargin() const { return m_topMargin; }
    QSpinBox *bottomMargin() const { return m_bottomMargin; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    // Shows or hides the margin boxes and the logo widgets according to the current form.
    void paperChosen();
    void chooseLogo();
    void confirm();

    // Groups the two choices with ids 0 for the logo and 1 for the letterhead, matching
    // SettingsForm::letterheadMode.
    QButtonGroup *m_paperChoice;
    QRadioButton *m_logoChoice;
    QRadioButton *m_letterheadChoice;
    QLabel *m_logoPreview;
    QLineEdit *m_logoFile;
    QToolButton *m_logoButton;
    QCheckBox *m_topMarginBox;
    QCheckBox *m_bottomMarginBox;
    // These are children of the margin check boxes, placed in the gaps of their captions.
    QSpinBox *m_topMargin;
    QSpinBox *m_bottomMargin;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

// Opens the settings dialog on settings(); when confirmed, the record is
// changed and saved. True when confirmed.
bool editSettings(QWidget *parent = nullptr);
