#pragma once

#include "foundation/folderchoice.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// The folder dialog: the installation folder and the data folder, each with a
// folder button; "TAMAM" only when both are valid.
// Form name: TFDATADIR.
class DataDirDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DataDirDialog(QWidget *parent = nullptr, const QString &programName = QString());

    // Starts from the given folders (see openFolderChoice).
    void load(const QString &installFolder, const QString &dataFolder,
              const QString &programFolder);
    const FolderChoice &choice() const { return m_choice; }

    QLineEdit *installFolderEdit() const { return m_installFolderEdit; }
    QLineEdit *dataFolderEdit() const { return m_dataFolderEdit; }
    QToolButton *installFolderButton() const { return m_installFolderButton; }
    QToolButton *dataFolderButton() const { return m_dataFolderButton; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    static QColor validColour();   // green
    static QColor invalidColour(); // black

private:
    void chooseInstallFolder();
    void chooseDataFolder();
    void refresh();

    QString m_programName;
    FolderChoice m_choice;
    QLineEdit *m_installFolderEdit;
    QLineEdit *m_dataFolderEdit;
    QToolButton *m_installFolderButton;
    QToolButton *m_dataFolderButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

// Runs the folder dialog on appState(); when confirmed, the two folders become
// the installation and data folders and true is returned.
bool chooseFolders(QWidget *parent = nullptr);
