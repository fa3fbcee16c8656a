#pragma once

#include <QString>

// Settings of the installation: the manufacturer's addresses, company names,
// the catalogue password and the mail command. They come from "orvak.ini" in
// the installation folder; every missing or empty key keeps its built-in
// default. The program never writes the file.
//
//   [ORVAK]
//   WebSite=https://www.orvak.com.tr
//   Email=info@orvak.com.tr
//   OrderAddress=siparis@orvak.com.tr
//   OnlineIndex=https://online.orvak.com.tr/
//   CompanyName=ORVAK
//   CompanyNameEnglish=ORVAK
//   CompanyFullName=ORVAK Havuz Ekipmanları San. ve Tic. A.Ş.
//   CataloguePassword=...
//   MailCommand=xdg-email
//   InstallationId=...
//
// The online index address names the index file itself, or (ending in "/")
// the maker's server, whose "online/ov2005.ini" is the index. The installation
// identifier picks the personal messages meant for this installation.
// The catalogue password is a secret: it is handed to the store and nowhere
// else (never logged, shown or written).
struct InstallSettings {
    QString webSite = QStringLiteral("https://www.orvak.com.tr");
    QString email = QStringLiteral("info@orvak.com.tr");
    QString orderAddress = QStringLiteral("siparis@orvak.com.tr");
    QString onlineIndexAddress = QStringLiteral("https://online.orvak.com.tr/");
    QString companyName = QStringLiteral("ORVAK");
    QString companyNameEnglish = QStringLiteral("ORVAK"); // the English form
    QString companyFullName = QStringLiteral("ORVAK Havuz Ekipmanları San. ve Tic. A.Ş.");
    QString cataloguePassword = QStringLiteral("KLM482915");
    QString mailCommand = QStringLiteral("xdg-email");
    QString installationId; // empty: only messages to every installation
};

// Reads `installFolder` + "orvak.ini" over the defaults.
InstallSettings loadInstallSettings(const QString &installFolder);

// The process-wide settings, read at start-up once the installation folder is
// known.
InstallSettings &installSettings();
