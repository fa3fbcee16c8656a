/*
 * Builds proforma file bytes field by field, so tests can check the program's reader against a
 * layout that does not come from its own writer. ProformaBytes holds one value per field, and a
 * test changes the fields it needs before calling bytes(). The version string picks the layout.
 * For "15.0" the local rate is a double followed by a flags byte; for any other version it is a
 * 32-bit integer with no flags byte. The version also picks which record function writes the
 * items. catalogueItem and userEntry fill the items list.
 */
#pragma once

// Proforma files built byte by byte from the file layout, independently of
// the program's writer.

#include "offers/offerfixture.h"

#include <QByteArray>
#include <QList>

namespace fixture
{

// 45000 is 15 March 2023 as a day number.
constexpr double kProformaDay = 45000;

// One other line as bytes() writes it: the name and unit strings, then six doubles in the order
// listed, then a 32-bit kind.
struct ProformaLine {
    QByteArray name, unit;
    double quantity, price, vat, discount, weight, volume;
    qint32 kind;
};

struct ProformaBytes {
    const char *version = "15.0";
    double date = kProformaDay;
    QByteArray tracking = "TK-7";
    QByteArray customer = "ACAR YAPI", phone = "0212 555 00 00", fax = "";
    QByteArray address = "Ba\xf0\x64\x61t Cad. 5\r\n\xdcsk\xfc\x64\x61r", first = "\xddlk not",
               last = "";
    double usdRate = 1.08, discount = 5;
    int currency = 1, discountMode = 0, discountKind = 0;
    double localRate = 35; // written as an integer by the older versions
    int flags = 3;         // version 15.0 only: export prices, no VAT
    int pictures = 1, singleLine = 0;
    QList<ProformaLine> lines{{"Montaj", "Adet", 2, 150, 18, 0, 0, 0, 0}};
    // Any value other than -2 is written as it stands, so a test can write a count that disagrees
    // with the lines that follow.
    qint32 lineCount = -2; // -2: the number of lines
    QList<Item> items;

    QByteArray bytes() const
    {
        // Compares the text rather than the pointer, so any version other than exactly "15.0" gets
        // the older layout.
        const bool v15 = QByteArray(version) == "15.0";
        Bytes w;
        w.str(headerOf(version));
        w.f64(date);
        for (const QByteArray *s : {&tracking, &customer, &phone, &fax, &address, &first, &last})
            w.str(*s);
        w.f64(usdRate);
        w.f64(discount);
        w.u8(currency);
        w.u8(discountMode);
        w.u8(discountKind);
        if (v15) {
            w.f64(localRate);
            w.u8(flags);
        } else {
            // The cast truncates toward zero, so 35.7 would be written as 35.
            w.i32(qint32(localRate));
        }
        w.u8(pictures);
        w.u8(singleLine);
        // With the default single line, 1 is written.
        w.i32(lineCount == -2 ? qint32(lines.size()) : lineCount);
        for (const ProformaLine &l : lines) {
            w.str(l.name);
            w.str(l.unit);
            for (double v : {l.quantity, l.price, l.vat, l.discount, l.weight, l.volume})
                w.f64(v);
            w.i32(l.kind);
        }
        // The items follow the lines directly, with no count written before them here.
        for (const Item &it : items)
            w.b.append(v15 ? record624(it) : record584(it));
        return w.b;
    }
};

// Kind defaults to 103 and the remaining fields are fixed, so a test names only the code, quantity
// and price.
inline Item catalogueItem(const QByteArray &code, double quantity, double price, int kind = 103)
{
    return {kind, "0101", "", "", code, 0, quantity, "Adet", "", price, 0, 18, 0, 0, 0, 0, 0};
}

// Kind 105 in group "Z", with the code left empty and the name placed in the slot that
// catalogueItem leaves empty.
inline Item userEntry(const QByteArray &name, double quantity, double price)
{
    return {105, "Z", "", "", "", 0, quantity, "m", name, price, 0, 18, 0, 0.25, 1.5, 0, 0};
}

} // namespace fixture
