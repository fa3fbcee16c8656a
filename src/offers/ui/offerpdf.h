#pragma once

// The offer as one PDF file: the documents the dealer ticks, in print mode,
// one after the other with the printout's page header and footer.

#include "offers/report.h"
#include "widgets/pdfbook.h"
#include "widgets/printservice.h"

#include <QList>
#include <QString>

namespace pool
{
class CalculationState;
}

namespace offers
{

// The documents in the order they are bound: summary, detailed list, pool
// card, texts, pipe table.
const QList<ReportDocument> &pdfDocumentOrder();
// The documents ticked unless the dealer chooses: the summary and the detail.
QList<ReportDocument> defaultPdfDocuments();

// The chosen documents of a print-mode build, in binding order; the pipe
// table only while its tab is shown.
QList<PrintDocument> offerPdfDocuments(const ReportDocuments &docs,
                                       const QList<ReportDocument> &chosen,
                                       const ReportEnvironment &env);

// The title of the offer's PDF: "Havuz Teklifi" and the customer's name.
QString offerPdfTitle(const pool::CalculationState &state);

// Builds the report in print mode for an A4 page at 300 dots per inch and
// writes the chosen documents to `path` atomically; false with a Turkish
// reason (nothing written) on failure. The report is not rebuilt for the
// screen here.
bool writeOfferPdf(pool::CalculationState &state, ReportEnvironment env,
                   const QList<ReportDocument> &chosen, bool pictures, const QString &path,
                   const QString &author, QString *error = nullptr);

} // namespace offers
