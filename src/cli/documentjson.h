#pragma once

// JSON forms shared by the document commands of orvak-cli: an equipment
// record and a line of a line table.

#include "poolcalc/equipmentslot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

// The keys of an equipment record: kind, groupCode, ..., pageBreak.
QJsonObject slotJson(const EquipmentSlot &slot);
QJsonArray slotsJson(const QList<EquipmentSlot> &list);
// A line under its field names: TANIM, BIRIM, MIKTAR, FIYAT, KDV, INDIRIM,
// AGIRLIK, HACIM, INDTUR.
QJsonObject lineJson(const QVariantMap &line);
QJsonArray linesJson(const QList<QVariantMap> &lines);
