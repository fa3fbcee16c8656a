#pragma once

#include "cli/command.h"
#include "proforma/proformareport.h"

#include <QString>
#include <QStringList>

// orvak-cli --data DIR offer pdf FILE.hvz OUT.pdf [--doc icmal,detay,...] [--english]
// orvak-cli --data DIR proforma pdf FILE.prf OUT.pdf [--english]
// The report in print mode as one A4 PDF file, written atomically. Nothing on
// standard output; exit 0 when written, otherwise a Turkish message on
// standard error, exit 1 and no file at OUT.pdf (an older one stays whole).
int runOfferPdf(CliContext &ctx, QStringList args);
int runProformaPdf(CliContext &ctx, QStringList args);

// Whether the arguments after the command's name ask for a PDF, which needs
// the fonts and painting of a GUI application.
bool asksForPdf(const QStringList &args);

// The proforma report's options on the command line.
proforma::ProformaReportOptions proformaReportOptions(const QString &dataFolder, bool printMode,
                                                      bool english);
