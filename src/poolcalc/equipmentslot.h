#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One chosen or added item of a calculation or proforma: the 624-byte record
// that the offer, proforma and exchange files hold.
struct EquipmentSlot {
    static constexpr int kSize = 624;
    static constexpr int kFixedSlotCount = 103; // kinds 0..102 are the calculation's roles
    static constexpr int kFinderItem = 103;
    static constexpr int kGroupTreeItem = 104;
    static constexpr int kUserItem = 105;

    quint8 kind = 0;
    QString groupCode;    // at most 10 characters
    QString groupName;    // at most 120
    QString subgroupName; // at most 120
    QString productCode;  // at most 25 stored (20 used)
    double parameter = 0; // first technical parameter of the product
    double quantity = 0;
    QString unit;         // at most 10
    QString description;  // at most 255
    double unitPrice = 0; // euros
    double discount = 0;
    double vatRate = 0;
    quint8 discountKind = 0; // 0 percent, 1 amount
    double volume = 0;
    double weight = 0;
    qint32 minimumQuantity = 0;
    quint8 pageBreak = 0;

    bool isChosen() const { return !productCode.isEmpty(); }

    // Zeroes everything but the kind and the unit (an emptied role).
    void clearProduct();

    QByteArray toBytes() const;
    // Reads kSize bytes at `data`.
    static EquipmentSlot fromBytes(const char *data);
    bool operator==(const EquipmentSlot &) const = default;

    // The unit a fixed slot starts with: "m", "Kg" or "Adet".
    static QString defaultUnit(int slot);
    // The 103 empty fixed slots of a new calculation.
    static QList<EquipmentSlot> freshFixedSlots();
};
