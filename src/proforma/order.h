#pragma once

// An order to the manufacturer made from a saved proforma: the order lines
// (the rows of TBSIPARIS), the dealer's company details kept in "firma.ini",
// the order page and its file beside the proforma file.

#include "catalogue/cataloguesource.h"
#include "platform/mailclient.h"
#include "proforma/proformadocument.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace proforma
{

// The fields of the order-line table TBSIPARIS.
inline constexpr char kOrderTable[] = "TBSIPARIS";
inline constexpr char kOrderCode[] = "KOD";
inline constexpr char kOrderDescription[] = "TANIM";
inline constexpr char kOrderQuantity[] = "MIKTAR";
inline constexpr char kOrderUnit[] = "BIRIM";
inline constexpr char kOrderNote[] = "ACIKLAMA";

struct OrderLine {
    QString code;        // KOD: empty for other lines and user items
    QString description; // TANIM
    double quantity = 0; // MIKTAR
    QString unit;        // BIRIM
    QString note;        // ACIKLAMA
    bool operator==(const OrderLine &) const = default;
};

using ProductLookup = std::function<std::optional<catalogue::Product>(const QString &code)>;

// The order lines of a proforma: its priced entries (the catalogue's name and
// unit in the chosen language, the quantity raised to the packing quantity),
// then its other lines as they are.
QList<OrderLine> orderLines(const ProformaDocument &doc, const ProductLookup &product,
                            bool english);

// The dealer's company details (section INIT of "firma.ini").
struct CompanyDetails {
    QString company;         // FIRMA
    QString billingAddress;  // FATURA (several lines)
    QString taxOffice;       // VD
    QString taxNumber;       // VNO
    QString phone;           // TEL
    QString fax;             // FAKS
    QString email;           // EPOSTA
    QString shippingAddress; // SEVK (several lines)
    QString person;          // AD
    QString title;           // UNVAN
    bool operator==(const CompanyDetails &) const = default;

    // A missing file or key reads as empty.
    static CompanyDetails read(const QString &path);
    // Writes the file atomically (Windows-1254, line breaks of the addresses
    // stored as "¶"). On failure returns false with a Turkish reason.
    bool write(const QString &path, QString *error = nullptr) const;
};

// "firma.ini" in the user's configuration folder.
QString companyFilePath();
// The details of `userFile`; while it does not exist, those of the program
// folder's `programFile` (read only, never written).
CompanyDetails readCompanyDetails(const QString &userFile, const QString &programFile);

// The names of the required fields left empty, in the order they are checked.
QStringList missingCompanyFields(const CompanyDetails &details);
// The names joined by ", " + " alan(lar)ı mutlaka girilmiş olmalıdır.";
// empty when nothing is missing.
QString missingFieldsMessage(const CompanyDetails &details);

// The payment terms of the order window; the first is the default.
QStringList paymentTerms();

struct OrderForm {
    CompanyDetails company;
    QString paymentTerm = u"NAKİT"_s;
    QString note;
    QDateTime now;
};

// The order page, line by line; every text of the dealer or the catalogue is
// HTML-escaped.
QStringList orderPageLines(const OrderForm &form, const QList<OrderLine> &lines);

// The order file of a proforma file: its extension replaced by "-sip.html".
QString orderFilePath(const QString &proformaPath);
// Writes the page atomically; on failure returns false with a Turkish reason.
bool writeOrderFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// The subject and body of the order mail.
QString orderMailSubject();
QString orderMailBody(const CompanyDetails &details);

// The messages of the order step.
QString saveFirstMessage();   // "Lütfen öncelikle \"Kaydet\" ..."
QString noOrderLinesMessage(); // "Tanımlanan hiç bir sipariş kalemi yok."
QString orderSavedQuestion(const QString &orderFile);
// The box after the mail was handed to the mail program.
QString orderHandedOverMessage();

// What handing a mail over gave (the order, a document's PDF): the hint
// line to show and whether the success box follows.
struct MailHandOver {
    platform::MailResult result;
    QString hint;
    bool handedOver = false;
};
using OrderMailOutcome = MailHandOver;
// Hands the order to the mail program: sender the company's e-mail address,
// the one recipient `orderAddress`, the order file as the only attachment.
OrderMailOutcome sendOrderMail(platform::MailClient &mail, const CompanyDetails &details,
                               const QString &orderAddress, const QString &orderFile);
QString preparingMailHint(); // "  e-posta hazırlanıyor. Bekleyiniz."

} // namespace proforma
