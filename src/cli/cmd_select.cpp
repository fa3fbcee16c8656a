// orvak-cli select ROLE: the candidate list a selector window would show for
// the data folder's catalogue and "secim.ini", as one JSON object.
#include "cli/command.h"
#include "foundation/appstate.h"
#include "platform/pathcase.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// role is the first bare word. numbers is keyed by flag name without the "--", so "--flow 80" is
// stored as "flow" → 80.
struct Options {
    QString role;
    QString key;
    QString groups;
    QHash<QString, double> numbers;
    bool exportPrices = false;
};

// These flags take a numeric value. Each is read in run through num(), and any that are absent
// read as 0.
const QStringList kNumberOptions{u"--head"_s,     u"--flow"_s, u"--area"_s,   u"--valve"_s,
                                 u"--capacity"_s, u"--kind"_s, u"--filter"_s, u"--value"_s};

// Flags may come in any order, and each valued flag consumes the next word. A repeated flag
// overwrites its earlier value. A second bare word is reported as an unknown option. Every failure
// prints its error and returns nullopt, which run turns into exit 2.
std::optional<Options> parse(QStringList args)
{
    Options o;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--export"_s) {
            o.exportPrices = true;
        } else if (a == u"--key"_s || a == u"--groups"_s || kNumberOptions.contains(a)) {
            if (args.isEmpty()) {
                cliError(a + u" için bir değer gerekli."_s);
                return std::nullopt;
            }
            const QString v = args.takeFirst();
            if (a == u"--key"_s) {
                o.key = v;
            } else if (a == u"--groups"_s) {
                o.groups = v;
            } else {
                bool ok = false;
                const double x = v.toDouble(&ok);
                // isfinite rejects words that parse as a number but are infinite or NaN.
                if (!ok || !std::isfinite(x)) {
                    cliError(a + u" bir sayı olmalı: "_s + v);
                    return std::nullopt;
                }
                o.numbers.insert(a.mid(2), x);
            }
        } else if (o.role.isEmpty() && !a.startsWith(u"--"_s)) {
            o.role = a;
        } else {
            cliError(u"Bilinmeyen seçenek: "_s + a);
            return std::nullopt;
        }
    }
    static const QStringList roles{u"pump"_s, u"filter"_s, u"heater"_s, u"general"_s};
    if (!roles.contains(o.role)) {
        cliError(u"Rol pump, filter, heater veya general olmalı."_s);
        return std::nullopt;
    }
    // Unlike the other roles, general has no default key, so it needs a key or a group list.
    if (o.role == u"general"_s && o.key.isEmpty() && o.groups.isEmpty()) {
        cliError(u"general için --key veya --groups gerekli."_s);
        return std::nullopt;
    }
    return o;
}

// Validates the data folder, points the app state at it, opens the global catalogue and loads
// secim.ini. It then builds the role's candidate request and prints it as one compact JSON line.
// Parse errors return 2, and a missing folder or a failed open returns 1.
int run(CliContext &ctx, const QStringList &args)
{
    const std::optional<Options> parsed = parse(args);
    if (!parsed)
        return 2;
    const Options &o = *parsed;
    if (ctx.dataFolder.isEmpty() || !QFileInfo(ctx.dataFolder).isDir()) {
        cliError(u"Veri klasörü bulunamadı (--data KLASÖR)."_s);
        return 1;
    }
    // Stored absolute with a trailing slash because the secim.ini path below is built by plain
    // concatenation.
    appState().dataFolder = QDir(ctx.dataFolder).absolutePath() + QLatin1Char('/');
    if (!openCatalogue()) {
        cliError(u"Katalog açılamadı."_s);
        return 1;
    }
    SelectionParameters selection;
    selection.load(resolvePathCase(appState().dataFolder + u"secim.ini"_s));

    // Numeric options that were not given read as 0.0.
    auto num = [&](const char *name) { return o.numbers.value(u(name), 0.0); };
    QString key = o.key;
    Selector::Request request;
    if (o.role == u"pump"_s) {
        if (key.isEmpty())
            key = num("flow") >= 70 ? u"POMPABUYUK"_s : u"POMPA"_s;
        const GroupCondition c = buildGroupCondition(selection, key, o.groups);
        // The third member of PumpRequirement is left at its default.
        const PumpRequirement req{num("head"), num("flow"), {}};
        request = pumpRequest(listPumps(c, req, o.exportPrices), req.flow, QString());
    } else if (o.role == u"filter"_s) {
        if (key.isEmpty())
            key = u"FILTRE00"_s;
        const GroupCondition c = buildGroupCondition(selection, key, o.groups);
        // The valve value is truncated to an int, so 1.7 becomes 1.
        const FilterRequirement req{num("area"), num("flow"), int(num("valve"))};
        request = filterRequest(listFilters(c, req, o.exportPrices), QString());
    } else if (o.role == u"heater"_s) {
        const int kind = int(num("kind"));
        // The default heater key ends with the kind, so --kind 2 gives ISITICI2.
        if (key.isEmpty())
            key = u"ISITICI"_s + QString::number(kind);
        const GroupCondition c = buildGroupCondition(selection, key, o.groups);
        const HeaterRequirement req{num("capacity"), kind};
        request = heaterRequest(listHeaters(c, req, o.exportPrices), QString());
    } else {
        // The value a role filter compares with goes where the calculation keeps it.
        CalculationState state;
        // The state is created with no data folder and given only the selection lines and the
        // export flag (cbIhracat 1 for export, 0 otherwise).
        state.create(QString());
        state.setSelectionLines(selection.lines());
        state.setList(ListName::cbIhracat, o.exportPrices ? 1 : 0);
        const int filter = int(num("filter"));
        const double value = num("value");
        // The filter number chooses which part of the state receives value. For any unlisted
        // filter nothing is stored, and value reaches only listGeneral.
        switch (filter) {
        case DosingFilter: {
            PoolParameters params = state.params();
            params.totalVolume = value;
            state.setPoolParameters(params);
            break;
        }
        case FlocculationFilter:
            state.setBox(BoxName::ceDEBI, value);
            break;
        case BalanceTankDrainFilter:
            // The balance tank drain uses pipe row 1 of the main pool; the three drain filters
            // below use row 2 of their own pool.
            state.setBox(pipeRow(PipesMain, 1).diameter, value);
            break;
        case CornerFilter: {
            // The overflow grid slot is copied, its parameter replaced and written back, because
            // setSlot takes a whole slot.
            EquipmentSlot grid = state.equipment().at(role::OverflowGrid);
            grid.parameter = value;
            state.setSlot(role::OverflowGrid, grid);
            break;
        }
        case MainDrainFilter:
            state.setBox(pipeRow(PipesMain, 2).diameter, value);
            break;
        case ChildDrainFilter:
            state.setBox(pipeRow(PipesChild, 2).diameter, value);
            break;
        case MassageDrainFilter:
            state.setBox(pipeRow(PipesMassage, 2).diameter, value);
            break;
        default:
            break;
        }
        // For general the key may be empty when only --groups was given.
        const GroupCondition c = buildGroupCondition(selection, key, o.groups);
        request = generalRequest(listGeneral(state, c, filter, value), QString(), QString());
    }

    QJsonArray rows;
    // codes and groupIds run parallel to rows and are read with the same index i.
    for (int i = 0; i < request.rows.size(); ++i) {
        QJsonObject row;
        row.insert(u"code"_s, request.codes.at(i));
        row.insert(u"groupId"_s, request.groupIds.at(i));
        row.insert(u"cells"_s, QJsonArray::fromStringList(request.rows.at(i)));
        rows.append(row);
    }
    QJsonObject out;
    out.insert(u"role"_s, o.role);
    out.insert(u"caption"_s, request.caption);
    out.insert(u"columns"_s, QJsonArray::fromStringList(request.columns));
    out.insert(u"rows"_s, rows);
    out.insert(u"count"_s, int(request.rows.size()));
    cliPrintLine(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));
    closeCatalogue();
    return 0;
}

// The lambda adapts run's const-reference argument to the registration's by-value signature.
const CliRegistration
    reg("select",
        "ROL [--key AD] [--groups LİSTE] [seçenekler]: bir seçim penceresinin aday listesini JSON "
        "olarak yazar (code, groupId ve cells alanlı rows; count). ROL pump (--head H --flow Q; "
        "anahtar POMPA, 70 m3/h ve üstünde POMPABUYUK), filter (--area S --flow Q --valve 0|1|2; "
        "anahtar FILTRE00), heater (--capacity C --kind 0|1|2; anahtar ISITICI ve tür), general "
        "(--key ya da --groups; rol süzgeci için --filter N --value X: 1 hacim, 2 filtre debisi, "
        "3 vana çapı, 5/40/41/42 drenaj borusu çapı, 6 ızgara değeri). --groups anahtarın grup "
        "listesinin yerine geçer; --export ihracat fiyatlarını kullanır. Anahtarlar veri "
        "klasöründeki secim.ini dosyasından okunur.",
        [](CliContext &ctx, QStringList args) { return run(ctx, args); });

} // namespace
