// Saving and loading a full offer file: every fixed slot chosen, 60 added
// items, 40 mechanical and 40 electrical lines, long offer texts. Run on
// request: build the `benchmarks` target, then ./bench_offerfile. Prints the
// median of several runs of each; the target is below 5 ms each.

#include "foundation/store/memorytable.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "platform/noinputdialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace
{

// Messages of the save are not shown while measuring.
class QuietDialogs final : public NoInputDialogs
{
public:
    // Information messages from the save are dropped, but errors still go to stderr so a failing
    // save shows in the output.
    void showInfo(const QString &) override {}
    void showError(const QString &text) override { QTextStream(stderr) << text << "\n"; }
    // Every question is answered no or cancel, so a save that asks something never waits for input
    // during the timed runs.
    bool askYesNo(const QString &) override { return false; }
    Answer askYesNoCancel(const QString &) override { return Answer::Cancel; }
};

// Runs `run` the given number of times and returns the middle of the sorted times in ms. With 21
// runs that is index 10, the 11th fastest, and `repeats` must be at least 1 for the index to
// exist.
double median(const std::function<void()> &run, int repeats)
{
    QList<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void fill(pool::CalculationState &c, MemoryTables &tables)
{
    c.create(QString());
    pool::PoolParametersInput in;
    in.mainPool.width = 12.5;
    in.mainPool.length = 25;
    in.mainPool.depth = 1.8;
    in.mainPool.computeDerived();
    c.startNew(in);
    // The 23-character phrase is repeated 80 times, giving 1840 characters, so all eight memos are
    // long texts.
    const QString longText = QString::fromUtf8("Açıklama satırı ğüşiöç ").repeated(80);
    for (int i = 1; i <= 8; ++i)
        c.setText("Memo" + QString::number(i), longText);
    for (int i = 0; i < c.equipment().size(); ++i) {
        EquipmentSlot s = c.equipment().at(i);
        s.productCode = QString("K-%1").arg(i);
        // The phrase is repeated eight times and then cut at 255 characters; for slot 3, "Ürün
        // tanımı 3 " is 14 characters, so the text is 112 characters.
        s.description = QString::fromUtf8("Ürün tanımı %1 ").arg(i).repeated(8).left(255);
        s.quantity = i % 7 + 1;
        s.unitPrice = 100.25 + i;
        c.setSlot(i, s);
        // The caption is a style part, then character code 2, then the quantity and description,
        // e.g. "1 Adet ..." for slot 0, whose quantity is 0 % 7 + 1.
        c.setSlotCaption(i, "Arial,10,clBlue,clWhite,clGray,b" + QString(QChar(2)) +
                                QString("%1 Adet %2").arg(s.quantity).arg(s.description));
    }
    for (int i = 0; i < 60; ++i) {
        EquipmentSlot s;
        s.kind = EquipmentSlot::kUserItem;
        s.groupCode = "Z";
        s.description = QString("Kalem %1").arg(i);
        s.quantity = 1;
        c.appendItem(s);
    }
    QList<pool::ReportHeading> headings;
    for (int i = 0; i < 30; ++i)
        headings.append({QString("BAŞLIK %1").arg(i), true, i % 5 == 0});
    c.setHeadings(headings);
    QList<QVariantMap> lines;
    for (int i = 0; i < 40; ++i)
        lines << QVariantMap{{"TANIM", QString::fromUtf8("İşçilik %1").arg(i)},
                             {"MIKTAR", 2.5},
                             {"FIYAT", 10.0 + i}};
    // Each table is cleared before the same 40 rows are appended, so both hold these lines
    // whatever they held before.
    tables.TBMEKANIK.clear();
    tables.TBMEKANIK.appendRowsAsRead(lines);
    tables.TBELK.clear();
    tables.TBELK.appendRowsAsRead(lines);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QuietDialogs quiet;
    setDialogs(&quiet);
    QTextStream out(stdout);
    QTemporaryDir root;
    const QString data = root.path() + "/DATA/";
    QString error;
    CatalogueStore store;
    // The register table must be open, since ctx.hesap hands it to every save.
    if (!QDir().mkpath(data) || !store::createCatalogueFiles(data, &error) ||
        !store.connect(data) || !store.TBHESAP->open()) {
        out << "cannot make the data folder: " << error << "\n";
        return 1;
    }
    MemoryTables tables;
    pool::CalculationState calc;
    fill(calc, tables);
    offers::OfferSaveContext ctx;
    ctx.hesap = store.TBHESAP;
    ctx.dataFolder = data;
    ctx.tables = {&tables.TBMEKANIK, &tables.TBELK};
    // One save before timing writes the file whose path is read below for the load runs, and its
    // result starts `ok`.
    bool ok = offers::saveOfferFile(calc, ctx);
    // `ok` stays true only if every timed save succeeds, and it sets the exit code.
    const double save = median([&] { ok = offers::saveOfferFile(calc, ctx) && ok; }, 21);
    const QString path = calc.filePath();

    MemoryTables loadedTables;
    const double load = median(
        [&] {
            pool::CalculationState l;
            l.create(QString());
            // Each run creates a new calculation, so creation is part of the load time; the
            // register number of the saved calculation is passed along.
            ok = offers::loadOfferFile(l, path, calc.registerNumber(),
                                       {&loadedTables.TBMEKANIK, &loadedTables.TBELK}) ==
                     offers::LoadResult::Loaded &&
                 ok;
        },
        21);
    // Encoding to bytes alone, without the disk or the register row.
    const double encode = median([&] { offers::offerFileBytes(calc, ctx.tables); }, 21);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Decoding the bytes of the saved file, read once above, separates parsing from reading the
    // file.
    const double decode = median(
        [&] {
            pool::CalculationState l;
            l.create(QString());
            offers::readOfferData(bytes, l, {&loadedTables.TBMEKANIK, &loadedTables.TBELK});
        },
        21);
    // The cost of an empty calculation alone, which every load and decode run also pays.
    const double fresh = median(
        [&] {
            pool::CalculationState l;
            l.create(QString());
        },
        21);
    // The register row's edit and post, timed apart from writing the bytes.
    const double post = median(
        [&] {
            store.TBHESAP->edit();
            store.TBHESAP->setValue("DTARIH", QDate::currentDate());
            store.TBHESAP->post();
        },
        21);
    out << "updating the register row: " << QString::number(post, 'f', 3) << " ms\n";
    out << "writing the bytes: " << QString::number(encode, 'f', 3) << " ms\n";
    out << "reading the bytes into a new calculation: " << QString::number(decode, 'f', 3)
        << " ms\n";
    out << "a new calculation alone: " << QString::number(fresh, 'f', 3) << " ms\n";
    out << "offer file of " << QFileInfo(path).size() << " bytes\n";
    out << "save: " << QString::number(save, 'f', 3) << " ms\n";
    out << "load: " << QString::number(load, 'f', 3) << " ms\n";
    return ok ? 0 : 1;
}
