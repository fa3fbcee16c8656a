#pragma once

#include <QString>

using namespace Qt::StringLiterals;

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
    QString webSite = u"https://www.orvak.com.tr"_s;
    QString email = u"info@orvak.com.tr"_s;
    QString orderAddress = u"siparis@orvak.com.tr"_s;
    QString onlineIndexAddress = u"https://online.orvak.com.tr/"_s;
    QString companyName = u"ORVAK"_s;
    QString companyNameEnglish = u"ORVAK"_s; // the English form
    QString companyFullName = u"ORVAK Havuz Ekipmanları San. ve Tic. A.Ş."_s;
    QString cataloguePassword = u"KLM482915"_s;
    QString mailCommand = u"xdg-email"_s;
    QString installationId; // empty: only messages to every installation
};

// Reads `installFolder` + "orvak.ini" over the defaults.
InstallSettings loadInstallSettings(const QString &installFolder);

// The process-wide settings, read at start-up once the installation folder is
// known.
InstallSettings &installSettings();
