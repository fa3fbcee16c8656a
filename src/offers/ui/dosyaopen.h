#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Opening the documents listed in the registers.

using StatusText = std::function<void(const QString &)>;

// The register of saved calculations positioned on its last row; on "SEÇ" the
// chosen row's file, after the checks of an opener ("\"%s\" bulunamadı.",
// "Havuz Hesap Dosyasının sürümü uygun değil."). None when nothing was chosen
// or the file cannot be opened.
std::optional<QString> chooseCalculationFile(QWidget *parent);

// Opens a checked calculation file of the current HESAP row in the calculation
// window, shown modally. When the window closes to load another calculation,
// the register is shown again and the chosen file opens in a fresh window.
// `status` shows the loading text in the main window (may be empty).
void openCalculationFile(QWidget *parent, const QString &path, const StatusText &status = {});
// The same for a file of the given register row (0: a file that is in no
// row) in place of the current row.
void openCalculationFileOfRow(QWidget *parent, const QString &path, int registerNumber,
                              const StatusText &status = {});

// The parameters dialog's "Yükle" in one call: chooses and opens. False when
// nothing was opened (the parameters dialog then stays open).
bool openCalculationFromRegister(QWidget *parent, const StatusText &status = {});

// "Proforma Fatura": the register of proformas (import, duplicate, headers,
// orders). A chosen proforma is checked like an opener does; its editor is not
// part of the program yet, which the user is told.
void openProformaRegister(QWidget *parent);

// Installs the register's opener of saved calculations for the parameters
// dialog's "Yükle" (chooseCalculationFile and openCalculationFile).
void installRegisterOpeners();
