#pragma once

// "PDF olarak kaydet" and "E-posta ile gönder" of the report toolbar: the
// offer as one PDF file beside the offer file, or handed to the mail program
// addressed to the customer.

#include "offers/report.h"
#include "platform/mailclient.h"
#include "proforma/order.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;
namespace pool
{
class CalculationState;
}

namespace offers
{

class ReportPrinter;

// What the dealer chose for a PDF: its documents and, for a mail, the recipient.
struct PdfRequest {
    QList<ReportDocument> documents;
    QString recipient;
};

// The dealer's company details as the order window keeps them.
proforma::CompanyDetails dealerDetails();

// Hands a written PDF to the mail program as the order step hands an order:
// the hint line says the mail is being prepared and the window is disabled
// meanwhile; then a box on success, the code and text on an error, nothing on
// a user abort. Without `mail` the installation's mail program is used.
// Returns whether the mail program took it.
bool handOverPdf(platform::MailClient *mail, const platform::MailMessage &message, QLabel *hint,
                 QWidget *window);

class OfferPdfCommands : public QObject
{
    Q_OBJECT
public:
    // `owner`'s window is the parent of the dialog and is disabled while the
    // mail program takes the mail.
    OfferPdfCommands(ReportPrinter *printer, pool::CalculationState &state, QLabel *hint,
                     QWidget *owner);

    // Asks the dealer for the documents (and the recipient when `mail`),
    // starting from `proposed`; nothing when cancelled. By default the
    // document dialog; tests answer it themselves.
    std::function<std::optional<PdfRequest>(const PdfRequest &proposed, bool mail)> ask;
    // The mail layer; null: the mail program of the installation settings.
    platform::MailClient *mail = nullptr;

    // "PDF olarak kaydet": refuses a calculation never saved (as Export does);
    // otherwise the chosen documents go to the file the dealer names, beside
    // the offer file by default. Returns whether a file was written.
    bool savePdf();
    // "E-posta ile gönder": the PDF is written beside the offer file and
    // handed to the mail program. Returns whether the mail program took it.
    bool sendPdf();

private:
    ReportEnvironment environment() const;
    std::optional<PdfRequest> request(bool forMail);
    bool write(const PdfRequest &request, const QString &path);

    ReportPrinter *m_printer;
    pool::CalculationState &m_state;
    QPointer<QLabel> m_hint;
    QPointer<QWidget> m_owner;
};

} // namespace offers
