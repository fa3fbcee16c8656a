#pragma once

#include <QString>

#include <optional>

class QWidget;

// Opening the documents listed in the registers.

// The register of saved calculations positioned on its last row; on "SEÇ" the
// chosen row's file, after the checks of an opener ("\"%s\" bulunamadı.",
// "Havuz Hesap Dosyasının sürümü uygun değil."). None when nothing was chosen
// or the file cannot be opened.
std::optional<QString> chooseCalculationFile(QWidget *parent);

// "Proforma Fatura": the register of proformas (import, duplicate, headers,
// orders). A chosen proforma is checked like an opener does; its editor is not
// part of the program yet, which the user is told.
void openProformaRegister(QWidget *parent);
