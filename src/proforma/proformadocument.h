#pragma once

// A proforma invoice as data: the header fields, the pricing settings, the
// other lines (the rows of TBPRO) and the item list of equipment records.
// The editor window shows and changes it; the file stores it whole.

#include "poolcalc/prices.h"
#include "poolcalc/equipmentslot.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace proforma
{

using namespace Qt::StringLiterals;

// The texts of the local currency, read from "secim.ini" when an editor is
// made: `TL`, `TL_TANIM`, `TL_TANIM_ENG`, `TL_ONDALIK` (clamped to 0..2) and
// the group-code prefix `RAPOR_EKONOMIK`.
struct LocalCurrency {
    QString symbol = u"TL"_s;
    QString name = u"Türk Lirası"_s;
    QString englishName = u"Turkish Liras"_s;
    int decimals = 0;
    QString economyPrefix;

    // Reads "secim.ini" of the data folder (name=value lines, Windows-1254); a
    // missing file or a key whose trimmed value is empty keeps the default.
    static LocalCurrency fromSelectionFile(const QString &dataFolder);
};

struct ProformaDocument {
    static constexpr int kTrackingCodeLength = 25;

    // Header.
    QDate date;
    QString trackingCode; // edTakip
    QString customer;     // Edit1
    QString phone;        // Edit2
    QString fax;          // Edit3
    QString address;      // Memo1
    QString firstNote;    // Memo2
    QString lastNote;     // Memo3

    // Pricing.
    double dollarRate = 1.2;  // ceUDoran: dollars per euro
    double discount = 0;      // ceind
    int currency = offers::Euro; // cbPARA
    int discountMode = 0;     // cbindtur: 0 on the total, 1 on each line
    int discountKind = 0;     // cbind: 0 percent, 1 euro amount
    double localRate = 0;     // ceTLKUR: local currency per euro
    bool exportPrices = false; // cbIhracat
    bool noVat = false;        // cbKDV
    bool pictures = false;     // Resim
    bool singleLine = false;   // cbMekanikTek: other lines as one report line

    // The other lines (fields of TBPRO, prices in euro).
    QList<QVariantMap> lines;
    // The item list (prices in euro).
    QList<EquipmentSlot> items;

    // The price settings the report and the dialogs use.
    offers::PriceSettings priceSettings(const LocalCurrency &local) const;
    // Whether an entry takes part in the report, the order and the price
    // raise/lower: it has a product code, or it is a user item.
    static bool isPriced(const EquipmentSlot &slot)
    {
        return !slot.productCode.isEmpty() || slot.kind == EquipmentSlot::kUserItem;
    }
};

} // namespace proforma
