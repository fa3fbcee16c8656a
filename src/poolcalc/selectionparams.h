#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The selection parameters of a calculation: the name=value lines of
// "secim.ini" in the data folder, with the local-currency and dosing keys read
// from them when a calculation is created.
class SelectionParameters
{
public:
    // Reads the file (Windows-1254). A missing file leaves every key absent,
    // so each key takes its default. Returns whether the file was read.
    bool load(const QString &path);
    // The same from the file's bytes.
    void setText(const QByteArray &bytes);
    void setLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }

    // The raw value of the first line whose name equals `key` (without case);
    // empty when absent.
    QString value(const QString &key) const;
    bool contains(const QString &key) const;

    // The keys of the calculation with their defaults applied (value trimmed,
    // an empty value takes the default).
    QString currencyCode() const;                 // TL, "TL"
    QString currencyName() const;                 // TL_TANIM, "Türk Lirası"
    QString currencyNameEnglish() const;          // TL_TANIM_ENG, "Turkish Liras"
    int currencyDecimals() const;                 // TL_ONDALIK, "0", clamped to 0..2
    QString reportText(const QString &key) const; // RAPOR_POMPA, ... (empty by default)
    double maxDosingPumpCapacity() const;         // MAX_DOZAJ_POMPA_KAPASITE, 0
    // The disinfection kind list: _DEZSISADET entries _DEZSIS0 ...; empty when
    // the count is missing. A count above kMaxDisinfectionKinds is taken as
    // that many (a damaged count would otherwise build a list of billions).
    static constexpr int kMaxDisinfectionKinds = 1000;
    QStringList disinfectionKinds() const;

private:
    QString trimmedOr(const QString &key, const QString &fallback) const;
    QStringList m_lines;
};
