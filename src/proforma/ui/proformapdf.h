#pragma once

// The proforma report as a printed document and as one PDF file.

#include "offers/report.h"
#include "proforma/proformadocument.h"
#include "proforma/proformareport.h"
#include "widgets/printservice.h"

#include <QString>

namespace proforma
{

// The report with the offer's page header and footer and its margins.
PrintDocument proformaPrintDocument(const ProformaReport &report,
                                    const offers::ReportEnvironment &env);

// The title of the proforma's PDF: "Proforma" and the customer's name.
QString proformaPdfTitle(const ProformaDocument &doc);

// Writes a print-mode report to `path` atomically as an A4 PDF; false with a
// Turkish reason (nothing written) on failure.
bool writeProformaPdf(const ProformaReport &report, const ProformaDocument &doc,
                      const offers::ReportEnvironment &env, const QString &path,
                      const QString &author, QString *error = nullptr);

} // namespace proforma
