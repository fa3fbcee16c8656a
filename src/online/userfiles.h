#pragma once

#include <QString>

namespace online
{

// The dealer's own files in the folder an update package is restored into
// (the parent of the data folder): the registers of saved calculations and
// proformas with their journals, the online copy, the settings record, and
// the saved documents in "__hesaplar" and "__proformalar". The packer leaves
// them out and a restore never replaces them, whoever built the package.
//
// `relativePath` is relative to that folder, with "/" or "\" separators; names
// are compared without regard to case.
bool isUserFile(const QString &relativePath);

} // namespace online
