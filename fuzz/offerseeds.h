#pragma once

// Seed offer files: one the program's writer makes from a calculation with
// something in every part, the test builder's files of the three versions,
// and damaged copies the reader once took as good (an older header over a
// newer body, bytes after the end, negative counts).

#include "foundation/store/memorytable.h"
#include "offers/offerfixture.h"
#include "offers/offerfile.h"
#include "poolcalc/calculationstate.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

using namespace Qt::StringLiterals;

inline QByteArray writtenOfferFile()
{
    MemoryTables tables;
    pool::CalculationState c;
    c.create(QString(), QDate(2026, 12, 13));
    pool::PoolParametersInput in;
    in.mainPool.width = 8;
    in.mainPool.length = 16;
    in.mainPool.depth = 1.5;
    in.mainPool.computeDerived();
    c.startNew(in);
    auto customer = c.customer();
    customer.name = u"Çağla Şimşek"_s;
    c.setCustomer(customer);
    c.setText(u"Memo3"_s, u"Ön açıklama\r\nikinci satır"_s);
    c.setBox(u"ceTLKUR"_s, 38.2575);
    EquipmentSlot pump = c.equipment().at(0);
    pump.productCode = u"P-7"_s;
    pump.quantity = 2;
    c.setSlot(0, pump);
    EquipmentSlot user;
    user.kind = EquipmentSlot::kUserItem;
    user.description = u"Kullanıcı kalemi"_s;
    c.appendItem(user);
    c.setHeadings({{u"POMPA"_s, true, false}, {u"FİLTRE"_s, false, true}});
    tables.TBMEKANIK.appendRowsAsRead({{{u"TANIM"_s, u"Kazı"_s}, {u"MIKTAR"_s, 2.345}}});
    tables.TBELK.appendRowsAsRead({{{u"TANIM"_s, u"Kablo"_s}, {u"BIRIM"_s, u"m"_s}}});
    return offers::offerFileBytes(c, {&tables.TBMEKANIK, &tables.TBELK});
}

inline QList<QByteArray> offerFileSeeds()
{
    const QByteArray written = writtenOfferFile();
    QList<QByteArray> seeds{written};
    for (const char *version : {"15.0", "11.0", "10.0"})
        seeds << fixture::buildOfferFile(QString::fromLatin1(version)).bytes;

    QByteArray olderHeader = written;
    olderHeader.replace(olderHeader.indexOf("15.0"), 4, "11.0");
    seeds << olderHeader << written + QByteArray(3, 'x') << written.left(written.size() / 2);
    // The heading count before "POMPA" made negative.
    QByteArray negative = written;
    const qsizetype headings = negative.indexOf(QByteArray::fromHex("0200000005000000") + "POMPA");
    if (headings > 0) {
        qToLittleEndian<qint32>(-1, negative.data() + headings);
        seeds << negative;
    }
    return seeds;
}
