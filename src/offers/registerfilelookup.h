#pragma once

#include "offers/registers.h"

#include <QString>

class StoreTable;

namespace offers
{

// The register row whose file `path` is: the number in the file's name, a
// row with that number, and that row's file being the same file. Leaves that
// row current and returns its number; 0 when the file belongs to no row (a
// document from elsewhere, which a save then adds to the register).
int registerNumberOfFile(RegisterKind kind, StoreTable &table, const QString &path,
                         const QString &dataFolder);

} // namespace offers
