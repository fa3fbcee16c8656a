#pragma once

#include <QString>

// Settings of the installation: the manufacturer's addresses, company names,
// the catalogue password and the mail command. They come from "orvak.ini" in
// the installation folder ([ORVAK] section); every missing key keeps its
// built-in default. The program never writes the file.
//
// The catalogue password is a secret: it is handed to the store and nowhere
// else (never logged, shown or written).
struct InstallSettings {
    QString webSite = QStringLiteral("https://www.orvak.com.tr");
    QString email = QStringLiteral("info@orvak.com.tr");
    QString orderAddress = QStringLiteral("siparis@orvak.com.tr");
    QString onlineIndexAddress = QStringLiteral("https://online.orvak.com.tr/");
    QString companyName = QStringLiteral("ORVAK");
    QString companyFullName = QStringLiteral("ORVAK Havuz Ekipmanları San. ve Tic. A.Ş.");
    QString cataloguePassword = QStringLiteral("KLM482915");
    QString mailCommand = QStringLiteral("xdg-email");
};

// Reads `installFolder` + "orvak.ini" over the defaults.
InstallSettings loadInstallSettings(const QString &installFolder);

// The process-wide settings, read at start-up once the installation folder is
// known.
InstallSettings &installSettings();
