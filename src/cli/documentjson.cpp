/*
 * Converts equipment records and line tables into the JSON objects the document commands print.
 * The array forms keep the input order and call the single-record form for each element.
 */
#include "cli/documentjson.h"

using namespace Qt::StringLiterals;

QJsonObject slotJson(const EquipmentSlot &s)
{
    // Enumerations are written as their integer values, and minimumQuantity appears under the key
    // minQuantity.
    return QJsonObject{{"kind", int(s.kind)},
                       {"groupCode", s.groupCode},
                       {"groupName", s.groupName},
                       {"subgroupName", s.subgroupName},
                       {"productCode", s.productCode},
                       {"parameter", s.parameter},
                       {"quantity", s.quantity},
                       {"unit", s.unit},
                       {"description", s.description},
                       {"unitPrice", s.unitPrice},
                       {"discount", s.discount},
                       {"vatRate", s.vatRate},
                       {"discountKind", int(s.discountKind)},
                       {"volume", s.volume},
                       {"weight", s.weight},
                       {"minQuantity", s.minimumQuantity},
                       {"pageBreak", int(s.pageBreak)}};
}

QJsonArray slotsJson(const QList<EquipmentSlot> &list)
{
    QJsonArray out;
    for (const EquipmentSlot &s : list)
        out.append(slotJson(s));
    return out;
}

QJsonObject lineJson(const QVariantMap &line)
{
    QJsonObject out;
    // Every key is always present. A field missing from the map becomes an empty string, 0.0 or 0
    // through QVariant's conversions, so each line yields the same nine keys.
    for (const QString &f : {u"TANIM"_s, u"BIRIM"_s})
        out.insert(f, line.value(f).toString());
    for (const QString &f : {u"MIKTAR"_s, u"FIYAT"_s, u"KDV"_s, u"INDIRIM"_s, u"AGIRLIK"_s,
                             u"HACIM"_s})
        out.insert(f, line.value(f).toDouble());
    out.insert(u"INDTUR"_s, line.value(u"INDTUR"_s).toInt());
    return out;
}

QJsonArray linesJson(const QList<QVariantMap> &lines)
{
    QJsonArray out;
    for (const QVariantMap &l : lines)
        out.append(lineJson(l));
    return out;
}
