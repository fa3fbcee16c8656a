/*
 * Converts an equipment record to and from its fixed 624-byte layout, and builds the fixed slots
 * of a new calculation. toBytes and fromBytes use the same offsets field by field, so an offset
 * changed in one must change in the other. Strings are stored as cp1254 short strings of fixed
 * capacity, and numbers go through the recordbytes helpers. freshFixedSlots gives each slot its
 * index as its kind and the unit from defaultUnit.
 */
#include "poolcalc/equipmentslot.h"

#include "foundation/cp1254.h"
#include "poolcalc/recordbytes.h"

using namespace Qt::StringLiterals;

using namespace poolrec;

void EquipmentSlot::clearProduct()
{
    // Kind and unit are saved before the reset because a default-constructed slot has kind 0 and
    // an empty unit.
    const quint8 k = kind;
    const QString u = unit;
    *this = EquipmentSlot();
    kind = k;
    unit = u;
}

QByteArray EquipmentSlot::toBytes() const
{
    // The buffer starts zero-filled, so bytes 593..599 and 621..623, which no field writes, are
    // stored as zeros.
    QByteArray buf(kSize, '\0');
    buf[0] = char(kind);
    putBytes(buf, 1, cp1254::encodeShortString(groupCode, 10));
    putBytes(buf, 12, cp1254::encodeShortString(groupName, 120));
    putBytes(buf, 133, cp1254::encodeShortString(subgroupName, 120));
    putBytes(buf, 254, cp1254::encodeShortString(productCode, 25));
    putDouble(buf, 280, parameter);
    putDouble(buf, 288, quantity);
    putBytes(buf, 296, cp1254::encodeShortString(unit, 10));
    putBytes(buf, 307, cp1254::encodeShortString(description, 255));
    putDouble(buf, 568, unitPrice);
    putDouble(buf, 576, discount);
    putDouble(buf, 584, vatRate);
    buf[592] = char(discountKind);
    putDouble(buf, 600, volume);
    putDouble(buf, 608, weight);
    putInt32(buf, 616, minimumQuantity);
    buf[620] = char(pageBreak);
    return buf;
}

EquipmentSlot EquipmentSlot::fromBytes(const char *d)
{
    EquipmentSlot s;
    // `d` must point to at least kSize readable bytes; nothing here checks the length.
    s.kind = quint8(d[0]);
    s.groupCode = cp1254::decodeShortString(d + 1, 10);
    s.groupName = cp1254::decodeShortString(d + 12, 120);
    s.subgroupName = cp1254::decodeShortString(d + 133, 120);
    s.productCode = cp1254::decodeShortString(d + 254, 25);
    s.parameter = getDouble(d, 280);
    s.quantity = getDouble(d, 288);
    s.unit = cp1254::decodeShortString(d + 296, 10);
    s.description = cp1254::decodeShortString(d + 307, 255);
    s.unitPrice = getDouble(d, 568);
    s.discount = getDouble(d, 576);
    s.vatRate = getDouble(d, 584);
    s.discountKind = quint8(d[592]);
    s.volume = getDouble(d, 600);
    s.weight = getDouble(d, 608);
    s.minimumQuantity = getInt32(d, 616);
    s.pageBreak = quint8(d[620]);
    return s;
}

QString EquipmentSlot::defaultUnit(int slot)
{
    // Slots 5, 53 and 98 start in "m", slots 11, 12, 14 and 15 in "Kg", and every other slot in
    // "Adet".
    switch (slot) {
    case 5:
    case 53:
    case 98:
        return u"m"_s;
    case 11:
    case 12:
    case 14:
    case 15:
        return u"Kg"_s;
    default:
        return u"Adet"_s;
    }
}

QList<EquipmentSlot> EquipmentSlot::freshFixedSlots()
{
    QList<EquipmentSlot> list;
    list.reserve(kFixedSlotCount);
    for (int i = 0; i < kFixedSlotCount; ++i) {
        EquipmentSlot s;
        // The index doubles as the kind, matching the role numbers 0..102.
        s.kind = quint8(i);
        s.unit = defaultUnit(i);
        list.append(s);
    }
    return list;
}
