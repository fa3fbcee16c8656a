#pragma once

#include <QByteArray>
#include <QString>

// The settings record "ayarlar.gms" of the data folder: one fixed record of
// 308 bytes, integers 32-bit little-endian, short strings a length byte and
// their capacity of Windows-1254 text.
struct AppSettings {
    static constexpr int RecordSize = 308;
    static constexpr int LogoFileCapacity = 255;
    static constexpr int UpdateDateCapacity = 10;
    static constexpr int NewsNumberCapacity = 20;
    static constexpr qint32 ConfirmedMarker = 236;

    qint32 marker = 0;       // 236 once the settings dialog was confirmed; not interpreted
    QString logoFile;        // BMP with the dealer's name and logo
    qint32 topMarginMm = 25; // |value| is the margin; > 0 means the margin is left
    qint32 bottomMarginMm = 25;
    qint32 letterheadMode = 1; // 0 logo picture on top, 1 letterhead paper (margins)
    QString lastUpdateDate;    // "dd.mm.yyyy" of the last applied data update
    QString lastNewsNumber;    // key "N" of the online index last seen
    quint8 messageState = 1;   // reserved, written back as read
    QByteArray padding = QByteArray(3, '\0');

    bool operator==(const AppSettings &) const = default;
};

// The record as stored; a record shorter than 308 bytes gives no value.
QByteArray encodeSettings(const AppSettings &s);
bool decodeSettings(const QByteArray &record, AppSettings &out);

// Reads the file into `out`; a missing, short or unreadable file gives the
// defaults and false.
bool loadSettings(const QString &filePath, AppSettings &out);
// Writes the record atomically; false (and the old file untouched) on failure.
bool saveSettings(const QString &filePath, const AppSettings &s);

// The process-wide record and its file in the data folder.
AppSettings &settings();
QString settingsFilePath(); // dataFolder + "ayarlar.gms" (in whatever case it exists)
void loadSettings();        // into settings(); failures give the defaults silently
void saveSettings();        // from settings(); a write failure is ignored silently

// Date of the last update for the about box: "dd.mm.yyyy" when the digits of
// `lastUpdateDate` are exactly eight and form a valid day, month and year,
// otherwise empty.
QString lastUpdateDisplayDate(const QString &lastUpdateDate);
