#pragma once

// An offer or a proforma sent to the customer as one PDF file: where the file
// goes, who is named as its author, the subject and body the dealer keeps in
// a text file of the "datatxt" folder, and the hand-over to the mail program
// with the results the order step shows too.

#include "platform/mailclient.h"
#include "proforma/order.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace proforma
{

// The PDF of a saved document: beside it, under its name with ".pdf".
QString pdfPathBeside(const QString &documentFile);

// The texts of the mail, in "../datatxt/" beside the data folder: the first
// line is the subject, the lines after it the body (a blank line right after
// the subject is left out).
inline constexpr char kOfferMailTextFile[] = "eposta_teklif.txt";
inline constexpr char kProformaMailTextFile[] = "eposta_proforma.txt";

struct MailText {
    QString subject;
    QString body;
    bool operator==(const MailText &) const = default;
};
// The file's text; a missing or empty file gives `defaults`, an empty body
// the body of `defaults`.
MailText readMailText(const QString &dataFolder, const QString &fileName, const MailText &defaults);
MailText offerMailText(const QString &dataFolder);
MailText proformaMailText(const QString &dataFolder);

// The author named in a PDF's properties: the dealer's company of
// "firma.ini", or `fallback` (the program's company name) while it is empty.
QString documentAuthor(const CompanyDetails &dealer, const QString &fallback);

// The mail of a document: the dealer's e-mail address as the sender, the
// customer's address (trimmed; none when it is empty, so the dealer types it
// in the mail program) as the one recipient, the PDF as the only attachment.
platform::MailMessage documentMail(const MailText &text, const CompanyDetails &dealer,
                                   const QString &recipient, const QString &pdfFile);

// Hands the message to the mail program, which shows it before it is sent.
MailHandOver handOverMail(platform::MailClient &mail, const platform::MailMessage &message);

// The messages of the PDF commands.
QString pdfSavedMessage(const QString &path);
QString pdfMailHandedOverMessage();

} // namespace proforma
