#pragma once

// A small catalogue with Turkish names and, on it, a priced calculation and a
// proforma for a customer with a Turkish name: what the PDF tests print.

#include "catalogue/cataloguefixture.h"
#include "foundation/cp1254.h"
#include "foundation/store/memorytable.h"
#include "offers/offerfile.h"
#include "offers/sidedocs.h"
#include "poolcalc/calculationstate.h"
#include "proforma/proformafixture.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace fixture
{

inline QString pdfCustomer()
{
    return QString::fromUtf8("Şükrü Çağlayan Öztürk");
}

// The products of the calculation and the proforma: code, name, group.
struct PdfProduct {
    const char *code, *name, *group;
    double price, quantity;
};
inline const QList<PdfProduct> &pdfProducts()
{
    static const QList<PdfProduct> products{
        {"P-101", "SİRKÜLASYON POMPASI ĞÜŞ", "0101", 1000, 1},
        {"F-202", "KUM FİLTRESİ İÇÖ", "0201", 2000, 1},
        {"V-303", "KÜRESEL VANA ÇĞ", "0501", 100, 2},
    };
    return products;
}

// Groups, products and the report's selection keys.
inline bool fillPdfCatalogue(CatalogueFixture &f)
{
    f.group(0, "01", "POMPALAR");
    f.group(0, "0101", "SİRKÜLASYON POMPALARI");
    f.group(0, "02", "FİLTRELER");
    f.group(0, "0201", "KUM FİLTRELERİ");
    f.group(0, "05", "VANALAR");
    f.group(0, "0501", "KÜRESEL VANALAR");
    for (const PdfProduct &p : pdfProducts())
        f.product(QString::fromUtf8(p.code), QString::fromUtf8(p.name),
                  {{"BIRIM", "Adet"}, {"FIYAT", p.price}});
    return f.writeFile("data/secim.ini", "RAPOR_FILTRE=02\r\nRAPOR_POMPA=01\r\nRAPOR_DEZSIS=03\r\n");
}

// The commitment text: long enough for a second page.
inline QString pdfCommitment()
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QString::fromUtf8("Taahhüt maddesi %1: işçilik ve malzeme dahildir.").arg(i);
    return lines.join("\r\n");
}

// A 10 x 5 m pool for the customer with the three products, the pipe step
// shown and the commitment text.
inline pool::CalculationState pdfCalculation(const QString &dataFolder)
{
    pool::CalculationState c;
    c.create(dataFolder);
    c.setSelectionLines({"RAPOR_FILTRE=02", "RAPOR_POMPA=01", "RAPOR_DEZSIS=03"});
    auto params = c.params();
    params.mainPool = {pool::Rectangle, 10, 5, 1.5, 50, 75, 30};
    params.offerDate = pool::toDayNumber(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    c.setPoolParameters(params);
    c.setText("edTakip", "T-39");
    auto customer = c.customer();
    customer.name = pdfCustomer();
    customer.email = "musteri@example.com";
    c.setCustomer(customer);
    for (int memo = 1; memo <= 8; ++memo)
        offers::setOfferText(c, memo, QString());
    offers::setOfferText(c, 8, QString::fromUtf8("TAAHHÜTLERİMİZ"));
    offers::setOfferText(c, 5, pdfCommitment());
    offers::setOfferText(c, 6, QString::fromUtf8("Peşin ödeme."));
    const int places[] = {0, 1, 73};
    for (int i = 0; i < pdfProducts().size(); ++i) {
        const PdfProduct &p = pdfProducts().at(i);
        EquipmentSlot s = c.equipment().at(places[i]);
        s.productCode = QString::fromUtf8(p.code);
        s.groupCode = QString::fromUtf8(p.group);
        s.unitPrice = p.price;
        s.quantity = p.quantity;
        s.vatRate = 18;
        s.unit = "Adet";
        c.setSlot(places[i], s);
    }
    const pool::PipeRowBoxes &run = pool::pipeRows().at(0);
    c.setBox(run.diameter, 110);
    c.setBox(run.lines, 2);
    c.showSection(10);
    return c;
}

// 1000 + 2000 + 2 x 100 with 18 % VAT.
inline double pdfGrandTotal()
{
    return 3200 * 1.18;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The calculation saved as an offer file.
inline bool writePdfOffer(const QString &dataFolder, const QString &path)
{
    pool::CalculationState c = pdfCalculation(dataFolder);
    MemoryTables tables;
    return writeBytes(path, offers::offerFileBytes(c, {&tables.TBMEKANIK, &tables.TBELK}));
}

// A proforma of the three products for the customer, in euro.
inline bool writePdfProforma(const QString &path)
{
    ProformaBytes p;
    p.customer = cp1254::encode(pdfCustomer());
    p.flags = 0;
    p.discount = 0;
    p.currency = 0;
    p.lines.clear();
    for (const PdfProduct &product : pdfProducts())
        p.items << catalogueItem(product.code, product.quantity, product.price);
    return writeBytes(path, p.bytes());
}

} // namespace fixture
