#pragma once

#include "foundation/folderchoice.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// The folder dialog: the installation folder and the data folder, each with a
// folder button; "TAMAM" only when both are valid.
class TFDATADIR : public QDialog
{
    Q_OBJECT
public:
    explicit TFDATADIR(QWidget *parent = nullptr, const QString &programName = QString());

    // Starts from the given folders (see openFolderChoice).
    void load(const QString &installFolder, const QString &dataFolder,
              const QString &programFolder);
    const FolderChoice &choice() const { return m_choice; }

    QLineEdit *edKurulum() const { return m_edKurulum; }
    QLineEdit *edData() const { return m_edData; }
    QToolButton *btnKurulum() const { return m_btnKurulum; }
    QToolButton *btnData() const { return m_btnData; }
    QPushButton *btnTamam() const { return m_btnTamam; }
    QPushButton *btnVazgec() const { return m_btnVazgec; }

    static QColor validColour();   // green
    static QColor invalidColour(); // black

private:
    void btnKurulumClick();
    void btnDataClick();
    void refresh();

    QString m_programName;
    FolderChoice m_choice;
    QLineEdit *m_edKurulum;
    QLineEdit *m_edData;
    QToolButton *m_btnKurulum;
    QToolButton *m_btnData;
    QPushButton *m_btnTamam;
    QPushButton *m_btnVazgec;
};

// Runs the folder dialog on appState(); when confirmed, the two folders become
// the installation and data folders and true is returned.
bool chooseFolders(QWidget *parent = nullptr);
