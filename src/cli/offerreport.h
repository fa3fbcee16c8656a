#pragma once

#include "cli/command.h"

namespace pool
{
class CalculationState;
}

// orvak-cli offer report FILE --doc ... [--print]: builds a document of a loaded
// offer file. `args` are the arguments after FILE; `state` holds the loaded
// calculation. Returns the exit code.
int runOfferReport(CliContext &ctx, const QStringList &args, pool::CalculationState &state);
