#include "cli/offerreport.h"

#include "poolcalc/calculationstate.h"

int runOfferReport(CliContext &, const QStringList &, pool::CalculationState &)
{
    cliError(QStringLiteral("not available yet"));
    return 1;
}
