#pragma once

#include "cli/cataloguecli.h"
#include "cli/command.h"
#include "offers/report.h"

#include <optional>

namespace pool
{
class CalculationState;
}

// orvak-cli offer report FILE --doc ... [--print]: builds a document of a loaded
// offer file. `args` are the arguments after FILE; `state` holds the loaded
// calculation. Returns the exit code.
int runOfferReport(CliContext &ctx, const QStringList &args, pool::CalculationState &state);

// A document of the offer by its name on the command line: "icmal", "detay",
// "taahhut", "kart" or "boru".
std::optional<offers::ReportDocument> reportDocumentByName(const QString &name);

