#pragma once

#include "cli/command.h"

#include <QStringList>

// orvak-cli --data DIR offer proforma FILE.hvz [--alternative N]: makes the
// proforma of a saved calculation (register row, folder, file) and prints the
// path of its file.
int runOfferProforma(CliContext &ctx, QStringList args);
