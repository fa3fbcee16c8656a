/*
 * Converts the fixed settings record between its byte layout and AppSettings, and reads and writes
 * it as a file. encodeSettings puts each field at a fixed offset in a zero-filled buffer, and
 * decodeSettings reads the fields back from the same offsets. loadSettings and saveSettings wrap
 * these two around file input and output. The parameterless load and save work on the single
 * static AppSettings from settings() and the file in the data folder.
 */
#include "foundation/settings.h"

#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "platform/atomicfile.h"
#include "platform/pathcase.h"

#include <QDate>
#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace
{

// Each offset follows from the field before it. For example, the logo string at 4 takes one length
// byte plus its 255 capacity and ends at 260, where the top margin starts; the message byte at 304
// and three padding bytes end the record at 308.
constexpr int OffMarker = 0;
constexpr int OffLogoFile = 4;
constexpr int OffTopMargin = 260;
constexpr int OffBottomMargin = 264;
constexpr int OffLetterhead = 268;
constexpr int OffUpdateDate = 272;
constexpr int OffNewsNumber = 283;
constexpr int OffMessageState = 304;
constexpr int OffPadding = 305;

// There is no bounds check here: the caller must know that off + 4 fits in the record, as
// decodeSettings does by checking the size first.
qint32 readInt(const QByteArray &b, int off)
{
    return qFromLittleEndian<qint32>(b.constData() + off);
}

void writeInt(QByteArray &b, int off, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + off);
}

// Overwrites bytes in place without growing `b`, so the bytes must fit between `off` and the end
// of the record.
void writeBytes(QByteArray &b, int off, const QByteArray &bytes)
{
    std::copy(bytes.cbegin(), bytes.cend(), b.begin() + off);
}

} // namespace

QByteArray encodeSettings(const AppSettings &s)
{
    // Zero-filled, so any byte that no field writes stays zero in the stored record.
    QByteArray b(AppSettings::RecordSize, '\0');
    writeInt(b, OffMarker, s.marker);
    writeBytes(b, OffLogoFile,
               cp1254::encodeShortString(s.logoFile, AppSettings::LogoFileCapacity));
    writeInt(b, OffTopMargin, s.topMarginMm);
    writeInt(b, OffBottomMargin, s.bottomMarginMm);
    writeInt(b, OffLetterhead, s.letterheadMode);
    writeBytes(b, OffUpdateDate,
               cp1254::encodeShortString(s.lastUpdateDate, AppSettings::UpdateDateCapacity));
    writeBytes(b, OffNewsNumber,
               cp1254::encodeShortString(s.lastNewsNumber, AppSettings::NewsNumberCapacity));
    b[OffMessageState] = char(s.messageState);
    // Padding is cut or zero-filled to exactly three bytes, so a one-byte padding "x" becomes
    // "x\0\0" and the record stays 308 bytes.
    writeBytes(b, OffPadding, s.padding.left(3).leftJustified(3, '\0'));
    return b;
}

bool decodeSettings(const QByteArray &record, AppSettings &out)
{
    // Only a short record is refused. A longer one decodes from its first 308 bytes.
    if (record.size() < AppSettings::RecordSize)
        return false;
    const char *d = record.constData();
    // Decodes into a local and assigns it only at the end, so `out` is untouched when the size
    // check fails.
    AppSettings s;
    s.marker = readInt(record, OffMarker);
    s.logoFile = cp1254::decodeShortString(d + OffLogoFile, AppSettings::LogoFileCapacity);
    s.topMarginMm = readInt(record, OffTopMargin);
    s.bottomMarginMm = readInt(record, OffBottomMargin);
    s.letterheadMode = readInt(record, OffLetterhead);
    s.lastUpdateDate =
        cp1254::decodeShortString(d + OffUpdateDate, AppSettings::UpdateDateCapacity);
    s.lastNewsNumber =
        cp1254::decodeShortString(d + OffNewsNumber, AppSettings::NewsNumberCapacity);
    s.messageState = quint8(record.at(OffMessageState));
    s.padding = record.mid(OffPadding, 3);
    out = s;
    return true;
}

bool loadSettings(const QString &filePath, AppSettings &out)
{
    QFile f(filePath);
    if (f.open(QIODevice::ReadOnly)) {
        // Reads at most one record. A short file gives a short array, which decodeSettings then
        // refuses.
        const QByteArray record = f.read(AppSettings::RecordSize);
        if (decodeSettings(record, out))
            return true;
    }
    // Both an open failure and a decode failure reset `out` to the defaults.
    out = AppSettings();
    return false;
}

bool saveSettings(const QString &filePath, const AppSettings &s)
{
    return writeFileAtomically(filePath, encodeSettings(s));
}

AppSettings &settings()
{
    // A function-local static, created on the first call and shared by the whole process.
    static AppSettings s;
    return s;
}

QString settingsFilePath()
{
    return resolvePathCase(appState().dataFolder + u"ayarlar.gms"_s);
}

void loadSettings()
{
    loadSettings(settingsFilePath(), settings());
}

void saveSettings()
{
    // The result of the write is discarded here.
    saveSettings(settingsFilePath(), settings());
}

QString lastUpdateDisplayDate(const QString &lastUpdateDate)
{
    // Keeps only the digits, so separators of any kind drop out: "dd.mm.yyyy" and "dd/mm/yyyy"
    // both give the eight digits ddmmyyyy.
    QString digits;
    for (QChar c : lastUpdateDate) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    if (digits.size() != 8)
        return {};
    // The first two digits are the day, the next two the month and the last four the year.
    const QDate date(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
    // A impossible value, such as month 13 or day 31 in a 30-day month, gives empty text.
    if (!date.isValid())
        return {};
    return date.toString(u"dd.MM.yyyy"_s);
}
