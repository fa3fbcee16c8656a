#pragma once

// The ".prf" proforma file: the common file header, the proforma's header
// fields and pricing settings, its other lines and its item list as raw
// equipment records. Files of the versions 11.0 and 10.0 are read and
// converted.

#include "offers/binaryio.h"
#include "proforma/proformadocument.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace proforma
{

// The whole file (version 15.0) of a proforma.
QByteArray proformaFileBytes(const ProformaDocument &doc);

// What reading a file gave.
struct ProformaReadResult {
    std::optional<offers::FileVersion> version; // none: refused, nothing read
    // False when the file is damaged: a value could not be read, a count or a
    // setting was impossible, or bytes remain after the last whole record.
    bool complete = false;
    qint64 errorOffset = -1; // where the damage was met
};
// Reads a file's data into `doc` value by value: a damaged file leaves the
// header fields, lines and records read before the damage (a setting out of
// its range takes its default). A refused header leaves `doc` untouched.
ProformaReadResult readProformaData(const QByteArray &data, ProformaDocument &doc);

// The file of a register row: the month folder of `date` beside the data
// folder, NUM, "-" and the DEZSIS made safe when it is not blank, ".prf".
QString proformaFilePath(int number, const QDate &date, const QString &dezsis,
                         const QString &dataFolder);

// Writes the file atomically, making its folder with every missing parent.
// On failure returns false with a Turkish reason and leaves an older file
// whole.
bool writeProformaFile(const QString &path, const ProformaDocument &doc, QString *error = nullptr);

// The messages of the opening and reading of a file.
QString proformaNotFoundMessage(const QString &path);   // path + " bulunamadı."
QString proformaVersionMessage();                       // "Proforma Dosyasının sürümü uygun değil."
QString proformaDamagedMessage(const QString &path);

enum class ProformaLoad { Loaded, Missing, Refused, Damaged };
// Reads a file from disk into `doc` (emptied first unless the file is missing
// or refused, which leave it as it was).
ProformaLoad loadProformaFile(const QString &path, ProformaDocument &doc,
                              offers::FileVersion *version = nullptr);
// The message for a load result; empty for Loaded.
QString proformaLoadMessage(ProformaLoad result, const QString &path);

} // namespace proforma
