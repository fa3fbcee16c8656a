// orvak-cli offer show FILE: the calculation of an offer file as JSON.
// orvak-cli offer report FILE --doc ... [--print]: a document of the offer.
#include "cli/command.h"
#include "cli/documentjson.h"
#include "cli/documentpdf.h"
#include "cli/offerreport.h"
#include "cli/offerproforma.h"
#include "offers/calculationjson.h"
#include "foundation/store/memorytable.h"
#include "foundation/text.h"
#include "offers/offerfile.h"
#include "poolcalc/calculationstate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// One JSON entry per record, in table order.
QJsonArray tableJson(const MemoryTable &table)
{
    QJsonArray out;
    for (int i = 0; i < table.recordCount(); ++i)
        out.append(lineJson(table.rowAt(i)));
    return out;
}

// Gathers the loaded calculation into one object: named boxes and lists, five flags, seventeen
// text fields, labels, headings, equipment slots and the two line tables.
QJsonObject showJson(const CalculationState &c, offers::FileVersion version,
                     const MemoryTables &tables)
{
    QJsonObject boxes;
    for (const QString &name : offers::fileBoxNames())
        boxes.insert(name, offers::fileBoxValue(c, name));
    QJsonObject lists;
    for (const QString &name : offers::fileListNames())
        lists.insert(name, c.list(name));
    QJsonObject flags;
    // A flag is true whenever its list value is not 0.
    for (const char *f : {"Resim", "cbIhracat", "cbKDV", "cbMekanikTek", "cbElkTek"})
        flags.insert(u(f), c.list(u(f)) != 0);
    QJsonObject texts;
    QStringList textNames;
    for (int i = 1; i <= 4; ++i)
        textNames << u"Edit"_s + QString::number(i);
    for (int i = 1; i <= 8; ++i)
        textNames << u"Memo"_s + QString::number(i);
    for (int i = 1; i <= 5; ++i)
        textNames << u"edDS"_s + QString::number(i);
    for (const QString &t : textNames)
        texts.insert(t, c.text(t));
    QJsonObject labels;
    for (const QString &name : offers::labelNames()) {
        // A label tied to a slot takes that slot's caption; otherwise the caption stored under its
        // own name is used.
        const int slot = offers::labelSlot(name, c.params());
        labels.insert(name, slot >= 0 ? c.slotCaptions()[size_t(slot)] : c.captions().value(name));
    }
    QJsonArray headings;
    for (const ReportHeading &h : c.headings())
        headings.append(
            QJsonObject{{"text", h.text}, {"seen", h.seen}, {"pageBreak", h.pageBreak}});
    QJsonArray equipment;
    for (const EquipmentSlot &s : c.equipment())
        equipment.append(slotJson(s));
    QJsonArray choices;
    for (int d : c.disinfectionChoice())
        choices.append(d);
    return QJsonObject{
        {"version", offers::versionName(version)},
        {"PoolParameters", offers::parametersJson(c.params())},
        {"poolTypeText", c.poolTypeText()},
        {"circulationFlows",
         QJsonArray{c.circulationFlows()[0], c.circulationFlows()[1], c.circulationFlows()[2]}},
        {"disinfectionChoice", choices},
        {"boxes", boxes},
        {"lists", lists},
        {"flags", flags},
        {"texts", texts},
        {"labels", labels},
        {"lines", QJsonObject{{"TBMEKANIK", tableJson(tables.TBMEKANIK)},
                              {"TBELK", tableJson(tables.TBELK)}}},
        {"headings", headings},
        {"equipment", equipment}};
}

int runOffer(CliContext &ctx, QStringList args)
{
    const QString usage =
        u"Kullanım: orvak-cli offer show DOSYA | orvak-cli --data KLASÖR offer report DOSYA "
        u"--doc BELGE [--print]"_s;
    // Proforma and PDF requests are routed before the show/report check, so each keeps its own
    // argument rules. Only the first argument is dropped before handing over.
    if (!args.isEmpty() && args.at(0) == u"proforma"_s)
        return runOfferProforma(ctx, args.mid(1));
    if (asksForPdf(args))
        return runOfferPdf(ctx, args.mid(1));
    if (args.size() < 2 || (args.at(0) != u"show"_s && args.at(0) != u"report"_s)) {
        cliError(usage);
        return 2;
    }
    // After the subcommand and file are taken, any remaining arguments are left for the report.
    const QString sub = args.takeFirst();
    const QString file = args.takeFirst();
    if (sub == u"show"_s) {
        if (!args.isEmpty()) {
            cliError(usage);
            return 2;
        }
        // The program's messages (version, read error) go to standard error.
        // A damaged file still prints the part that was read, and exits 1.
        const auto version = offers::checkHeaderFile(file);
        MemoryTables tables;
        CalculationState calc;
        calc.create(QString());
        const offers::LoadResult result =
            offers::loadOfferFile(calc, file, 0, {&tables.TBMEKANIK, &tables.TBELK});
        // The load runs before the header result is checked, but a refused load or an unrecognised
        // header prints nothing and exits 1.
        if (result == offers::LoadResult::Refused || !version)
            return 1;
        cliPrint(QString::fromUtf8(
            QJsonDocument(showJson(calc, *version, tables)).toJson(QJsonDocument::Indented)));
        // Loaded gives 0; any other accepted result has printed partial data and gives 1.
        return result == offers::LoadResult::Loaded ? 0 : 1;
    }
    if (ctx.dataFolder.isEmpty()) {
        cliError(u"offer report için --data KLASÖR gerekli."_s);
        return 2;
    }
    CalculationState calc;
    calc.create(ctx.dataFolder);
    const offers::LoadResult result = offers::loadOfferFile(calc, file, 0);
    if (result == offers::LoadResult::Refused)
        return 1;
    const int code = runOfferReport(ctx, args, calc);
    // A report from a partly loaded file still runs, but a report that succeeds then exits 1; a
    // failing report keeps its own code.
    return code == 0 && result != offers::LoadResult::Loaded ? 1 : code;
}

CliRegistration reg("offer",
                    "show DOSYA | report DOSYA --doc ... | pdf DOSYA ÇIKTI.pdf [--doc ...]  "
                    "teklif dosyasını JSON, belge ya da PDF olarak yazar",
                    runOffer, asksForPdf);

} // namespace
