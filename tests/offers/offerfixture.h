/*
 * Builds offer files byte by byte for the reader tests, together with the values the reader should
 * produce from them. Folders gives a temporary data folder with freshly created catalogue files
 * and both register tables open. Bytes appends or patches little-endian numbers, length-prefixed
 * texts and fixed-capacity short strings. poolBlock, record624 and record584 fill zeroed
 * fixed-size blocks at set offsets, and buildOfferFile joins all sections for version "15.0",
 * "11.0" or "10.0" while storing each written value under its field name in OfferFile's maps.
 * kindAfterReading gives the kind a record should have once a 10.0 file is read.
 */
#pragma once

// Offer files built byte by byte from the file layout, independently of the
// program's writer, with the values the program must read from them.

#include "foundation/store/schema.h"
#include "foundation/store/store.h"

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace fixture
{

// A data folder inside a temporary folder, so that the register folders
// beside it stay inside the temporary folder too; both register tables open.
struct Folders {
    // Declared first, so it is constructed before store and destroyed after it. The folder
    // therefore outlives the open tables.
    QTemporaryDir root;
    QString data;
    CatalogueStore store;
    // True only when every step succeeds. The && chain stops at the first failure, so later steps
    // never run on a missing folder.
    bool ok = false;
    Folders()
    {
        // The data folder lies one level below root, so the register folders returned by path()
        // sit beside it, still inside root.
        data = root.path() + "/DATA/";
        QString error;
        ok = root.isValid() && QDir().mkpath(data) && store::createCatalogueFiles(data, &error) &&
             store.connect(data) && store.TBHESAP->open() && store.TBPROF->open();
    }
    QString path(const QString &relative) const { return root.path() + "/" + relative; }
    QString hesaplar() const { return path("__hesaplar/"); }
};

// Little-endian primitives; texts are given as Windows-1254 bytes.
struct Bytes {
    QByteArray b;
    // Only the low 8 bits of v are kept.
    void u8(int v) { b.append(char(quint8(v))); }
    void i32(qint32 v)
    {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        // memcpy takes the IEEE bit pattern without breaking aliasing rules, and that pattern is
        // then written little-endian.
        std::memcpy(&bits, &v, 8);
        char x[8];
        qToLittleEndian(bits, x);
        b.append(x, 8);
    }
    void f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        char x[4];
        qToLittleEndian(bits, x);
        b.append(x, 4);
    }
    void str(const QByteArray &text)
    {
        // The prefix is a 32-bit count of bytes, not characters, and is followed by the raw bytes
        // with no terminator.
        i32(qint32(text.size()));
        b.append(text);
    }
    void zeros(int n) { b.append(QByteArray(n, '\0')); }
    // Fixed-capacity short string: length byte, text, zero fill.
    void shortStr(const QByteArray &text, int capacity)
    {
        // The text must fit: "abc" with capacity 10 writes 1 + 3 + 7 = 11 bytes.
        u8(int(text.size()));
        b.append(text);
        zeros(capacity - int(text.size()));
    }
    // The put functions overwrite bytes at an existing offset and never grow the buffer, so the
    // block must first be sized with zeros.
    void putF64(int at, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, b.data() + at);
    }
    void putI32(int at, qint32 v) { qToLittleEndian(v, b.data() + at); }
    void putF32(int at, float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian(bits, b.data() + at);
    }
    // Writes only the length byte and the text. The rest of the field keeps the zeros from the
    // initial fill.
    void putShort(int at, const QByteArray &text)
    {
        b[at] = char(text.size());
        std::memcpy(b.data() + at + 1, text.constData(), size_t(text.size()));
    }
};

// The header text ends in byte 0x1A. buildOfferFile writes it through str, so a 32-bit length
// comes before it.
inline QByteArray headerOf(const char *version)
{
    return QByteArray("ORVAK, Riroz Ezevuvoziza File Format ") + version + char(0x1A);
}

// The 280-byte pool block: main pool 10 x 25 x 1.8 m, offer date, tracking code.
inline QByteArray poolBlock(double offerDate, const QByteArray &tracking, double width = 10,
                            double length = 25, double depth = 1.8)
{
    // Every offset not set below stays zero.
    Bytes p;
    p.zeros(280);
    p.b[0] = 0;
    p.putF64(24, depth);
    // With the defaults 10 x 25 x 1.8, area, volume and perimeter come to 250, 450 and 70.
    p.putF64(32, width * length);
    p.putF64(40, width * length * depth);
    p.putF64(48, 2 * (width + length));
    // The main pool's own fields begin at 56. Width, length, depth, area, volume and perimeter
    // land at 64 to 104.
    p.putF64(56 + 8, width);
    p.putF64(56 + 16, length);
    p.putF64(56 + 24, depth);
    p.putF64(56 + 32, width * length);
    p.putF64(56 + 40, width * length * depth);
    p.putF64(56 + 48, 2 * (width + length));
    p.b[112] = 3; // no child pool
    p.b[168] = 3; // no massage pool
    p.b[224] = 1; // general method
    p.b[226] = 1;
    p.b[231] = 1; // discount on the lines
    p.putI32(232, 2);
    p.putF64(240, offerDate);
    // The tracking code is a short string at 248. Up to 31 bytes fit before the end of the
    // 280-byte block.
    p.putShort(248, tracking);
    return p.b;
}

// One equipment record of the current layout (624 bytes).
struct Item {
    // Fields follow record order. kind and discountKind are stored as a single byte, and pageBreak
    // as one byte.
    int kind;
    QByteArray groupCode, groupName, subgroupName, productCode;
    double parameter, quantity;
    QByteArray unit, description;
    double unitPrice, discount, vatRate;
    int discountKind;
    double volume, weight;
    qint32 minQuantity;
    int pageBreak;
};

inline QByteArray record624(const Item &it)
{
    // A short string's capacity is the gap to the next offset minus its length byte. For example,
    // groupCode at 1 runs to 11, so it holds up to 10 bytes.
    Bytes r;
    r.zeros(624);
    r.b[0] = char(it.kind);
    r.putShort(1, it.groupCode);
    r.putShort(12, it.groupName);
    r.putShort(133, it.subgroupName);
    r.putShort(254, it.productCode);
    // The 624-byte layout stores numbers as 8-byte doubles.
    r.putF64(280, it.parameter);
    r.putF64(288, it.quantity);
    r.putShort(296, it.unit);
    r.putShort(307, it.description);
    r.putF64(568, it.unitPrice);
    r.putF64(576, it.discount);
    r.putF64(584, it.vatRate);
    r.b[592] = char(it.discountKind);
    r.putF64(600, it.volume);
    r.putF64(608, it.weight);
    r.putI32(616, it.minQuantity);
    r.b[620] = char(it.pageBreak);
    return r.b;
}

// The same item in the 584-byte record of versions 11.0 and 10.0.
inline QByteArray record584(const Item &it)
{
    Bytes r;
    r.zeros(584);
    r.b[0] = char(it.kind);
    r.putShort(1, it.groupCode);
    r.putShort(12, it.groupName);
    r.putShort(133, it.subgroupName);
    r.putShort(254, it.productCode);
    // The 584-byte layout stores the same numbers as 4-byte floats. A value not exact in float,
    // such as 0.1, is written as the nearest float.
    r.putF32(276, float(it.parameter));
    r.putF32(280, float(it.quantity));
    r.putShort(284, it.unit);
    r.putShort(295, it.description);
    r.putF32(552, float(it.unitPrice));
    r.putF32(556, float(it.discount));
    r.putF32(560, float(it.vatRate));
    r.b[564] = char(it.discountKind);
    r.putF32(568, float(it.volume));
    r.putF32(572, float(it.weight));
    r.putI32(576, it.minQuantity);
    r.b[580] = char(it.pageBreak);
    return r.b;
}

// Both ends are inclusive: seq("ceUz", 1, 4) gives ceUz1 to ceUz4. The list is empty when first >
// last.
inline QStringList seq(const char *prefix, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QString::fromUtf8(prefix) + QString::number(i);
    return out;
}

// A complete file of one version and what it holds.
struct OfferFile {
    QByteArray bytes;
    // These offsets are recorded while writing so that tests can cut or patch the file at section
    // starts.
    int row32 = 0; // offset of the equipment list
    int row33 = 0; // offset where the window layout rows begin
    int row39 = 0; // offset where the valve quantities begin
    // Integer fields are stored here as doubles too, keyed by field name, next to the double
    // fields.
    QMap<QString, double> boxes;
    QMap<QString, int> lists;
    QMap<QString, QString> labels;
    QMap<QString, QString> texts;
    QList<Item> items; // in file order
};

// version: "15.0", "11.0" or "10.0".
inline OfferFile buildOfferFile(const QString &version)
{
    // Any version other than 15.0 gets 584-byte records and a 32-bit exchange rate. Only 10.0
    // takes the eight-accessory branch.
    const bool v15 = version == u"15.0"_s;
    const bool v10 = version == u"10.0"_s;
    OfferFile f;
    Bytes w;
    w.str(headerOf(version.toLatin1().constData()));
    // 1. 5 March 2014 at noon.
    w.b.append(poolBlock(41703.5, "TK-\xDD\xFE"));
    // 2-3. Pricing records.
    for (int i = 0; i < 9; ++i) {
        // Nine 40-byte records, each a flag byte alternating 0 and 1, seven zero bytes and four
        // doubles.
        w.u8(i % 2);
        w.zeros(7);
        w.f64(i + 0.5);
        w.f64(18);
        w.f64(i * 2.0);
        w.f64(i * 0.25);
    }
    // 4-6
    w.f64(41.5);
    w.f64(0);
    w.f64(0);
    // Five 32-bit values: 0, 1, then -1 three times.
    for (int i = 0; i < 5; ++i)
        w.i32(i < 2 ? i : -1);
    w.u8(1);
    // 7-8: pool type and texts; Windows-1254 bytes.
    w.str("Otel Havuzu");
    const QStringList textNames = seq("Edit", 1, 4) + seq("Memo", 1, 8);
    for (const QString &t : textNames) {
        // For each of Edit1-4 and Memo1-8, the bytes written and the text expected after reading
        // are kept side by side.
        const QByteArray bytes = "\xC7" + t.toLatin1() + " \xFE\xF0";
        f.texts.insert(t, QString::fromUtf8("Ç") + t + QString::fromUtf8(" şğ"));
        w.str(bytes);
    }
    // dc and ic are shared by every doubles and ints call, so each value is unique in the file.
    // Doubles run 5, 5.0625, 5.125 and so on, ints run 100, 101 and so on. A field read from the
    // wrong position therefore gets a neighbour's value.
    int dc = 0, ic = 0;
    const auto doubles = [&](const QStringList &names) {
        for (const QString &n : names) {
            const double v = 5 + dc++ / 16.0;
            f.boxes.insert(n, v);
            w.f64(v);
        }
    };
    const auto ints = [&](const QStringList &names) {
        for (const QString &n : names) {
            const int v = 100 + ic++;
            f.boxes.insert(n, v);
            w.i32(v);
        }
    };
    const auto labels = [&](const QStringList &names) {
        for (const QString &n : names) {
            // The expected label is the name plus a suffix, and the written bytes are the name
            // plus one encoded byte.
            f.labels.insert(n, n + QString::fromUtf8(" ı"));
            w.str(n.toLatin1() + " \xFD");
        }
    };
    // 9-13
    doubles({"ceUDoran", "ceind", "ceSS", "ceSsCocuk", "ceSSMasaj", "cePB", "ceilkdebi", "cessnew",
             "cessnewc", "cessnewm", "ceFH", "ceDEBI", "ceFA", "cefhnew", "ceDengeTanki",
             "ceNozulm2"});
    const QStringList lists{"cbPARA",   "cbind",       "cbYedekPompa", "cbBesleme",     "cbTAGider",
                            "cbFiltre", "cbHavuzAcik", "cbIsitici",    "cbIsiticiMode", "cbDS",
                            "cbDSB2",   "cbDSB3",      "cbDSB4",       "cbDSB5"};
    // Fourteen single-byte list indices, written in the order of the names.
    const int listValues[14] = {2, 1, 0, 1, 1, 2, 0, 2, 1, 0, 1, 2, 3, 4};
    for (int i = 0; i < 14; ++i) {
        f.lists.insert(lists[i], listValues[i]);
        w.u8(listValues[i]);
    }
    // Version 15.0 stores the exchange rate as a double followed by one byte. That byte, 3, is
    // expected to set both cbIhracat and cbKDV to 1.
    if (v15) {
        f.boxes.insert("ceTLKUR", 38.75);
        w.f64(38.75);
        w.u8(3); // export prices, no VAT
        f.lists.insert("cbIhracat", 1);
        f.lists.insert("cbKDV", 1);
    } else {
        // Older versions store the rate as a 32-bit integer with no flag byte, and both lists are
        // expected to be 0.
        f.boxes.insert("ceTLKUR", 35);
        w.i32(35);
        f.lists.insert("cbIhracat", 0);
        f.lists.insert("cbKDV", 0);
    }
    ints({"ceYedekPompa", "ceKuvars1", "ceKuvars2", "ceKuvars3", "ceAntrasit", "ceZeolit",
          "ceNozul", "ceVakumNozulu", "ceBetonAraParcasi"});
    labels({"enhPompa", "EnhFiltre", "enhKuvars1", "enhKuvars2", "enhKuvars3", "enhAntrasit",
            "enhZeolit", "ENHBN", "ENHVN", "ENHBAP"});
    // 15-21
    doubles(seq("ceOran", 1, 4) +
            QStringList{"ceDebi1", "cedebi2", "cedebi3", "cedebi4", "cehiz1", "ceHiz2", "ceHiz3",
                        "ceHiz4"} +
            seq("ceUz", 1, 4) + seq("ceBoruFiyat", 1, 4));
    ints(seq("ceBoru", 1, 4) + seq("ceHat", 1, 4) + seq("ceMinHat", 1, 4) +
         QStringList{"ceTAMiktar", "ceizgara", "cekose45", "cekose90", "ceprofil", "ceSevReg",
                     "ceDipSuz", "ceDTDipSuz"} +
         seq("ceLamba", 1, 5) + seq("ceTrafo", 1, 5) + seq("ceDS", 1, 5));
    doubles({"ceCOran2", "cecoran3", "cecDebi2", "cecdebi3", "cechiz2", "cechiz3", "cecUz2",
             "ceCUz3", "cecBoruFiyat2", "cecBoruFiyat3"});
    ints({"cecBoru2", "cecBoru3", "cecHat2", "cecHat3", "cecminhat2", "cecminhat3"});
    doubles({"cemOran2", "cemOran3", "cemDebi2", "cemdebi3", "cemhiz2", "cemhiz3", "cemUz2",
             "cemUz3", "cemBoruFiyat2", "cemBoruFiyat3"});
    ints({"cemBoru2", "cemBoru3", "cemHat2", "cemHat3", "cemMinhat2", "cemMinhat3"});
    doubles({"ceTAFiyat", "ceSicaklikFarki", "ceIsiticiSure", "ceRejimeGirmeSuresi",
             "ceIsiticiKapasite"});
    // 22-25
    labels(QStringList{"enhISITICI", "enhIzgara", "enhkose45", "enhkose90", "enhprofil",
                       "enhSevreg", "EnhDipSuz", "enhDTDipSuz"} +
           seq("EnhLamba", 1, 5) + seq("enhTrafo", 1, 5));
    labels(seq("EnhDS", 1, 5));
    for (const QString &t : seq("edDS", 1, 5)) {
        f.texts.insert(t, t + QString::fromUtf8(" Ö"));
        w.str(t.toLatin1() + " \xD6");
    }
    ints(QStringList{"ceFlok"} + seq("ceVana", 1, 10) + seq("ceMerdiven", 1, 5) +
         QStringList{"ceKPano", "ceDPompa"});
    labels(QStringList{"enhFlok"} + seq("enhVana", 1, 10) + seq("enhMerdiven", 1, 5) +
           QStringList{"enhKPano", "enhDPompa"});
    // 26-27: version 10.0 had eight accessories, the third one dropped.
    if (v10) {
        // In 10.0 the eight accessory integers come in this file order. The empty third slot is
        // written but expected under no name, and ic still advances, so later ints keep counting.
        const QStringList order{"ceSupurge", "ceHortum2", "",        "ceHortum1",
                                "ceFirca",   "ceSap1",    "ceKepce", "ceSap2"};
        for (const QString &n : order) {
            const int v = 100 + ic++;
            if (!n.isEmpty())
                f.boxes.insert(n, v);
            w.i32(v);
        }
        // The four fields missing from 10.0 files are expected to read as 0, with empty labels.
        for (const char *n : {"cevadap", "cevkonik", "cehkelepce", "cevhadap"})
            f.boxes.insert(n, 0);
        for (const QString &n : order) {
            const QString label = n.isEmpty() ? QString() : "enh" + n.mid(2);
            // Labels are "enh" plus the name without "ce". The only exception is the Supurge
            // label, which is expected in lower case.
            const QString name = label == "enhSupurge" ? "enhsupurge" : label;
            if (!name.isEmpty())
                f.labels.insert(name, name + QString::fromUtf8(" ı"));
            // The dropped slot gets the text "dropped", which no expectation refers to.
            w.str(name.isEmpty() ? QByteArray("dropped") : name.toLatin1() + " \xFD");
        }
        for (const char *n : {"enhvadap", "enhvkonik", "enhhkelepce", "enhvhadap"})
            f.labels.insert(n, QString());
    } else {
        ints({"ceSupurge", "ceHortum1", "ceHortum2", "ceFirca", "ceKepce", "ceSap1", "ceSap2",
              "cevadap", "cevkonik", "cehkelepce", "cevhadap"});
        labels({"enhsupurge", "enhHortum1", "enhHortum2", "enhFirca", "enhKepce", "enhSap1",
                "enhSap2", "enhvadap", "enhvkonik", "enhhkelepce", "enhvhadap"});
    }
    // 28-30
    w.u8(1);
    // Two flag bytes, 1 then 0, expected as cbMekanikTek and cbElkTek.
    w.u8(0);
    f.lists.insert("cbMekanikTek", 1);
    f.lists.insert("cbElkTek", 0);
    w.i32(2);
    w.i32(1);
    // Each line is a name and a unit, then six doubles (quantity, price, 18, 2.5, 1.2345, 0.0625)
    // and a 32-bit kind.
    const auto line = [&](const QByteArray &name, const QByteArray &unit, double qty, double price,
                          int kind) {
        w.str(name);
        w.str(unit);
        for (double v : {qty, price, 18.0, 2.5, 1.2345, 0.0625})
            w.f64(v);
        w.i32(kind);
    };
    line("Kaz\xFD i\xFE\xE7ili\xF0i", "m\xB3", 2.345, 10.005, 0);
    line("Beton", "m\xB3", 1, 99.999, 1);
    line("Pano ba\xF0lant\xFDs\xFD", "Adet", 3, 45.5, 0);
    // 31
    w.i32(2);
    w.str("POMPA");
    w.u8(1);
    w.u8(0);
    w.str("F\xDDLTRE");
    w.u8(0);
    w.u8(1);
    // 32: a pump, two items of kinds that 10.0 numbered otherwise, and two
    // appended items.
    f.items = {
        {0, "POM", "POMPALAR", "", "P-100", 12.5, 2, "Adet", "Pompa \xDE", 123.5, 5, 18, 0, 0.25,
         14.5, 1, 0},
        {59, "AKS", "", "", "A-59", 0, 3, "Adet", "Aksesuar", 0.1, 0, 18, 1, 0, 0.5, 0, 1},
        {102, "Z", "KULLANICI", "ALT", "", 0, 1, "Adet",
         "Kullan\xFD"
         "c\xFD kalemi",
         10, 0, 8, 0, 0, 0, 0, 0},
        {100, "FLK", "", "", "F-1", 0, 1, "Adet", "Flok", 20, 0, 18, 0, 0, 0, 0, 0},
    };
    // row32 points at the 32-bit record count, not at the first record.
    f.row32 = int(w.b.size());
    w.i32(qint32(f.items.size()));
    // With four items the list takes 4 x 624 bytes in 15.0 and 4 x 584 bytes otherwise.
    for (const Item &it : f.items)
        w.b.append(v15 ? record624(it) : record584(it));
    // 33-38: the window's layout as it stood.
    f.row33 = int(w.b.size());
    for (int i = 0; i < 6; ++i)
        w.str("caption");
    for (int i = 0; i < 12; ++i)
        w.u8(i % 2);
    for (int i = 0; i < 22; ++i)
        w.u8(1);
    for (int i = 0; i < 6; ++i)
        w.i32(120 + i);
    w.u8(1);
    f.lists.insert("cbvf1", 1);
    // 39-40
    f.row39 = int(w.b.size());
    // 22 valve names. Each gets a "ce" integer and an "enh" label, with all the integers written
    // before all the labels.
    const QStringList valves = seq("vh", 1, 4) + seq("vp", 1, 4) + seq("vd", 1, 3) +
                               QStringList{"vf1", "vi1", "vi2"} + seq("vhc", 1, 4) +
                               seq("vhm", 1, 4);
    QStringList valveBoxes, valveLabels;
    for (const QString &v : valves) {
        valveBoxes << "ce" + v;
        valveLabels << "enh" + v;
    }
    ints(valveBoxes);
    labels(valveLabels);
    f.bytes = w.b;
    return f;
}

// The kind a record of the file has once read.
inline int kindAfterReading(int kind, bool v10)
{
    // Files of any version other than 10.0 keep their kinds.
    if (!v10)
        return kind;
    // The 10.0 remapping traced on the fixture's items: 59 becomes 53, 100 becomes 103, 102
    // becomes 105, and 0 stays 0. Kind 56 falls to the default and is unchanged.
    switch (kind) {
    case 53:
        return 54;
    case 54:
        return 55;
    case 55:
        return 57;
    case 57:
        return 58;
    case 59:
        return 53;
    default:
        return kind >= 60 ? kind + 3 : kind;
    }
}

} // namespace fixture
