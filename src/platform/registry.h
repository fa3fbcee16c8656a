#pragma once

#include <QString>

// The user's settings store in place of the registry key
// SOFTWARE\ORVAK\PLANKOR2014: QSettings("ORVAK", "PLANKOR2014"), the registry
// on Windows and a configuration file elsewhere. The program keeps two values
// there: "Root" (installation folder) and "Veriler" (data folder).

// A missing value or a read error gives empty text.
QString readRegistryValue(const QString &name);
// Creates the store when needed.
void writeRegistryValue(const QString &name, const QString &value);
