#pragma once

#include <QString>

#include <optional>

class QWidget;

// The register of saved calculations positioned on its last row; on "SEÇ" the
// chosen row's file, after the checks of an opener ("\"%s\" bulunamadı.",
// "Havuz Hesap Dosyasının sürümü uygun değil."). None when nothing was chosen
// or the file cannot be opened.
std::optional<QString> chooseCalculationFile(QWidget *parent);
