// Proforma report build speed: one full rebuild of a proforma of 200 lines
// (150 catalogue products, 30 user items, 20 other lines) with pictures off,
// on a small catalogue holding every product. Run on request: build the
// `benchmarks` target, then ./bench_proformareport. Prints the median of
// several builds in each mode (goal: under 10 ms).

#include "catalogue/cataloguesource.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "proforma/proformareport.h"
#include "support/fakedialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Product codes are padded to four digits, so code(7) is "U0007" and code(149) is "U0149"; the
// catalogue and the proforma use the same codes.
QString code(int p)
{
    return u"U%1"_s.arg(p, 4, 10, QChar(u'0'));
}

// Fills a new catalogue with 150 products, one for each finder item of the proforma; single insert
// failures are not checked, and only the commit decides the result.
bool generate(const QString &data, QString *error)
{
    if (!store::createCatalogueFiles(data, error))
        return false;
    CatalogueStore writer;
    if (!writer.connect(data) || !writer.beginTransaction())
        return false;
    for (int p = 0; p < 150; ++p)
        writer.insertRow(u"URUNLER"_s,
                         {{u"KOD"_s, code(p)},
                          {u"TANIM"_s, u"Ürün %1 paslanmaz çelik"_s.arg(p)},
                          {u"BIRIM"_s, u"Adet"_s},
                          {u"PAKET"_s, 1 + p % 3},
                          {u"AGIRLIK"_s, 2.5 * p},
                          {u"HACIM"_s, 0.01 * p},
                          {u"FIYAT"_s, 10 + p}},
                         error);
    return writer.commit();
}

proforma::ProformaDocument proformaOf200Lines()
{
    proforma::ProformaDocument d;
    d.date = QDate(2026, 1, 5);
    d.customer = u"ACAR YAPI"_s;
    d.address = u"Bağdat Cad. 5\r\nÜsküdar"_s;
    d.firstNote = u"Fiyatlarımız 30 gün geçerlidir."_s;
    d.discount = 7.5;
    // 150 catalogue products with quantities 1 to 7 and minimum quantities 0 to 4.
    for (int p = 0; p < 150; ++p) {
        EquipmentSlot s;
        s.kind = EquipmentSlot::kFinderItem;
        s.productCode = code(p);
        s.groupCode = u"0101"_s;
        s.quantity = 1 + p % 7;
        s.minimumQuantity = p % 5;
        s.unitPrice = 10 + p;
        s.vatRate = 18;
        // Products 39, 79 and 119 break the page, giving three breaks in the report.
        s.pageBreak = p % 40 == 39;
        d.items.append(s);
    }
    for (int i = 0; i < 30; ++i) {
        EquipmentSlot s;
        s.kind = EquipmentSlot::kUserItem;
        s.groupCode = u"Z"_s;
        s.description = u"Kullanıcı kalemi %1"_s.arg(i);
        s.unit = u"m"_s;
        // User items get quantities from 2.5 to 31.5 at a fixed price.
        s.quantity = 2.5 + i;
        s.unitPrice = 4.25;
        s.vatRate = 8;
        d.items.append(s);
    }
    // Twenty other lines, each with the same columns filled, complete the 200 lines.
    for (int i = 0; i < 20; ++i)
        d.lines.append({{u"TANIM"_s, u"İşçilik %1"_s.arg(i)}, {u"BIRIM"_s, u"Adet"_s},
                        {u"MIKTAR"_s, 1.0 + i}, {u"FIYAT"_s, 35.0}, {u"KDV"_s, 18.0},
                        {u"INDIRIM"_s, 0.0}, {u"AGIRLIK"_s, 0.0}, {u"HACIM"_s, 0.0},
                        {u"INDTUR"_s, 0}});
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir root;
    QString error;
    const QString data = root.path() + u"/data/"_s;
    if (!generate(data, &error)) {
        out << "catalogue not generated: " << error << "\n";
        return 1;
    }
    CatalogueStore store;
    // The reader connects only after the writer in generate has committed and gone out of scope.
    store.connect(data);
    catalogue::CatalogueSource source(store);
    source.open();
    // env keeps a pointer to the source, so the source and store must outlive every build.
    offers::ReportEnvironment env;
    env.dataFolder = data;
    env.catalogue = &source;
    env.companyName = u"ORVAK"_s;
    env.companyNameEnglish = u"ORVAK"_s;
    const proforma::ProformaDocument doc = proformaOf200Lines();
    FakeDialogs quiet;

    // Both modes are timed, screen first, with 25 builds each on the same document and catalogue.
    for (const bool print : {false, true}) {
        proforma::ProformaReportOptions options;
        options.printMode = print;
        QList<double> ms;
        qsizetype lines = 0;
        for (int run = 0; run < 25; ++run) {
            QElapsedTimer t;
            t.start();
            const proforma::ProformaReport r = proforma::buildProformaReport(doc, options, env);
            ms << t.nsecsElapsed() / 1e6;
            // The line count comes from the last build; every build gets the same input.
            lines = r.lines.size();
        }
        // After sorting, index 12 is the median of the 25 builds and the first entry is the best.
        std::sort(ms.begin(), ms.end());
        out << (print ? "print" : "screen") << " build: median " << ms.at(ms.size() / 2)
            << " ms, best " << ms.first() << " ms, " << lines << " lines\n";
    }
    return 0;
}
