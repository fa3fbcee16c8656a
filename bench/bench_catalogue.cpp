// Catalogue page and search speed on a generated catalogue of 20 000 products
// in 1 000 groups. Run on request: build the `benchmarks` target, then
// ./bench_catalogue. Prints the median of several runs of each measurement.

#include "catalogue/pages.h"
#include "catalogue/search.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace catalogue;

namespace
{

constexpr int kTopGroups = 10;
constexpr int kChildren = 9;       // per top group
constexpr int kGrandChildren = 10; // per child: 10 + 90 + 900 = 1 000 groups
constexpr int kProducts = 20000;

const char *const kWords[] = {"havuz",  "filtre",  "vana",  "paslanmaz", "çelik", "bağlantı",
                              "hortum", "ısıtıcı", "lamba", "merdiven",  "kum",   "klor",
                              "dozaj",  "skimmer", "nozul", "ızgara",    "panel", "kontrol"};

bool generate(const QString &root, QString *error)
{
    const QString data = root + "/data/";
    if (!store::createCatalogueFiles(data, error) || !QDir().mkpath(root + "/DATARSM"))
        return false;
    for (int i = 0; i < 10; ++i) {
        QFile f(root + QString("/DATARSM/p%1.jpg").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("x");
    }
    CatalogueStore writer;
    if (!writer.connect(data) || !writer.beginTransaction())
        return false;
    QList<int> leaves;
    auto addGroup = [&](int parent, const QString &code, int n) {
        const QVariantMap row{{"PARENTID", parent},
                              {"KOD", code},
                              {"TANIM", QString("Grup %1").arg(n)},
                              {"ETANIM", QString("Group %1").arg(n)},
                              {"ACIKLAMA", QString("Açıklama %1 %2").arg(kWords[n % 18]).arg(n)},
                              {"YERLESIM", n % 5},
                              {"RESIM", QString("p%1.jpg").arg(n % 10)},
                              {"TURK", true},
                              {"ENG", true}};
        return int(writer.insertRow("GRUPLAR", row, error));
    };
    int n = 0;
    for (int t = 0; t < kTopGroups; ++t) {
        const QString tc = QString("%1").arg(t + 10, 2, 10, QChar('0'));
        const int top = addGroup(0, tc, n++);
        for (int c = 0; c < kChildren; ++c) {
            const QString cc = tc + QString("%1").arg(c + 10, 2, 10, QChar('0'));
            const int child = addGroup(top, cc, n++);
            writer.insertRow("GRUPRSM", {{"ID", child}, {"SUBID", 1}, {"ACIKLAMA", "Blok"}}, error);
            for (int g = 0; g < kGrandChildren; ++g)
                leaves << addGroup(child, cc + QString("%1").arg(g + 10, 2, 10, QChar('0')), n++);
        }
    }
    for (int p = 0; p < kProducts; ++p) {
        const QString code = QString("U%1").arg(p, 6, 10, QChar('0'));
        // One product in ten is a pump; half of the pictures exist.
        const QString name = p % 10 == 0 ? QString("Pompa model %1").arg(p)
                                         : QString("Ürün %1 %2").arg(kWords[p % 18]).arg(p);
        const QVariantMap row{
            {"KOD", code},
            {"TANIM", name},
            {"ETANIM", QString("Product %1").arg(p)},
            {"ACIKLAMA",
             QString("%1 %2 için %3 parça").arg(kWords[(p / 3) % 18], kWords[(p / 7) % 18]).arg(p)},
            {"FIYAT", 10.0 + p * 1.25},
            {"FIYATENG", p % 50 == 0 ? 0.0 : 12.0 + p},
            {"PAKET", double(p % 4)},
            {"AGIRLIK", p * 0.1},
            {"HACIM", p * 0.001},
            {"RESIM", p % 2 ? QString("p%1.jpg").arg(p % 10) : QString("yok%1.jpg").arg(p)},
            {"YERLESIM", p % 4}};
        if (writer.insertRow("URUNLER", row, error) < 0 ||
            writer.insertRow("URUNGRP", {{"URUN", code}, {"GRUP", leaves.at(p % leaves.size())}},
                             error) < 0)
            return false;
    }
    return writer.commit();
}

double median(const std::function<void()> &run, int repeats)
{
    QList<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir root;
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!root.isValid() || !generate(root.path(), &error)) {
        out << "generating the catalogue failed: " << error << "\n";
        return 1;
    }
    out << "catalogue generated in " << timer.elapsed() << " ms\n";

    CatalogueStore store;
    store.connect(root.path() + "/data/");
    CatalogueSource source(store);
    if (!source.open()) {
        out << "opening the catalogue failed\n";
        return 1;
    }
    const PageContext ctx{root.path() + "/data/", Turkish, false, {}};

    int largest = 0;
    int largestCount = -1;
    for (int index : source.childrenOf(0)) {
        const int id = source.groups().at(index).id;
        int count = 0;
        for (const GroupEntry &e : collectSubtree(source, id).entries)
            count += int(source.productsOfGroup(e.id).size());
        if (count > largestCount) {
            largestCount = count;
            largest = id;
        }
    }

    int lines = 0;
    const double all = median([&] { lines = int(buildAllProductsPage(source, ctx).size()); }, 9);
    out << "buildAllProductsPage: " << all << " ms (" << lines << " lines; goal < 100 ms)\n";
    const double group =
        median([&] { lines = int(buildGroupPage(source, ctx, largest).size()); }, 15);
    out << "buildGroupPage, largest top group (" << largestCount << " products): " << group
        << " ms (" << lines << " lines; goal < 20 ms)\n";

    timer.restart();
    int found = runSearch(source, ctx, "pompa").count; // builds the word index
    out << "first search with the word index built: " << timer.elapsed() << " ms\n";
    const double search = median([&] { found = runSearch(source, ctx, "pompa").count; }, 15);
    out << "runSearch \"pompa\": " << search << " ms (" << found << " results; goal < 10 ms)\n";
    return 0;
}
