// orvak-cli pool FILE: sizes a pool headless from a JSON description and prints
// the calculation's pool block, flows, shares and boxes as JSON. With --data
// the pipe prices come from the data folder's pipe price table.
// orvak-cli pool --batch FILE: one description a line, one compact JSON line
// each, in one process (many variants priced without a process each).
#include "cli/command.h"
#include "cli/headlossjson.h"
#include "catalogue/pages.h"
#include "cli/poolscript.h"
#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/calculationjson.h"
#include "offers/offerfile.h"
#include "offers/registerfilelookup.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>

using namespace pool;
using namespace Qt::StringLiterals;

namespace
{

struct InputError {
    QString message;
};

// The keys of the object under `boxes`, in the order the file writes them
// (QJsonObject sorts its keys).
QStringList boxKeyOrder(const QByteArray &raw)
{
    QStringList keys;
    int depth = 0;
    bool inBoxes = false;
    int boxesDepth = -1;
    QString lastString;
    bool haveString = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '"') {
            const qsizetype start = i;
            for (++i; i < raw.size() && raw.at(i) != '"'; ++i) {
                if (raw.at(i) == '\\')
                    ++i;
            }
            const QByteArray literal = "[" + raw.mid(start, i - start + 1) + "]";
            lastString = QJsonDocument::fromJson(literal).array().at(0).toString();
            haveString = true;
            continue;
        }
        if (c == ':' && haveString) {
            if (inBoxes && depth == boxesDepth)
                keys << lastString;
            else if (depth == 1 && lastString == u"boxes"_s)
                inBoxes = true, boxesDepth = -2; // the next '{' opens it
            haveString = false;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
            if (inBoxes && boxesDepth == -2)
                boxesDepth = c == '{' ? depth : -1;
        } else if (c == '}' || c == ']') {
            if (inBoxes && depth == boxesDepth)
                inBoxes = false, boxesDepth = -1;
            --depth;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            haveString = false;
    }
    return keys;
}

double number(const QJsonObject &o, const char *key, const QString &where, double maximum)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return 0;
    if (!v.isDouble())
        throw InputError{where + "." + key + u" bir sayı olmalı."_s};
    const double x = v.toDouble();
    if (x < 0)
        throw InputError{where + "." + key + u" negatif olamaz."_s};
    if (maximum > 0 && x > maximum)
        throw InputError{where + "." + key + u" en çok "_s + QString::number(maximum) +
                         u" olabilir."_s};
    return x;
}

int choice(const QJsonObject &o, const char *key, int initial, int count)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return initial;
    if (v.isBool() && count == 2)
        return v.toBool() ? 1 : 0;
    if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) || v.toDouble() < 0 ||
        v.toDouble() >= count)
        throw InputError{QString::fromUtf8(key) + u" 0 ile "_s + QString::number(count - 1) +
                         u" arasında bir tam sayı olmalı."_s};
    return v.toInt();
}

PoolGeometry readPool(const QJsonObject &root, const char *key)
{
    const QJsonValue v = root.value(QLatin1String(key));
    if (!v.isObject())
        throw InputError{QString::fromUtf8(key) + u" bir nesne olmalı."_s};
    const QJsonObject o = v.toObject();
    const QString where = QString::fromUtf8(key);
    static const QStringList known{u"shape"_s,   u"width"_s,  u"length"_s,   u"depth"_s,
                                   u"surface"_s, u"volume"_s, u"perimeter"_s};
    for (const QString &k : o.keys()) {
        if (!known.contains(k))
            throw InputError{where + u": bilinmeyen alan \""_s + k + u"\"."_s};
    }
    PoolGeometry g;
    g.shape = quint8(choice(o, "shape", Rectangle, 3));
    g.depth = number(o, "depth", where, 5000);
    if (g.shape == Other) {
        g.surface = number(o, "surface", where, 0);
        g.volume = number(o, "volume", where, 0);
        g.perimeter = number(o, "perimeter", where, 0);
    } else {
        g.width = number(o, "width", where, 5000);
        g.length = g.shape == Rectangle ? number(o, "length", where, 5000) : 0;
        g.computeDerived();
    }
    return g;
}

QByteArray readInput(const QString &file)
{
    QFile f;
    bool ok;
    if (file == u"-"_s)
        ok = f.open(stdin, QIODevice::ReadOnly);
    else {
        f.setFileName(file);
        ok = f.open(QIODevice::ReadOnly);
    }
    if (!ok)
        throw InputError{u"\""_s + file + u"\" okunamadı."_s};
    return f.readAll();
}

// Opens the pipe price table of the data folder for the pipe sizing.
void openPipePrices(const QString &dataFolder)
{
    if (!QFileInfo(dataFolder).isDir())
        throw InputError{u"Veri klasörü bulunamadı: "_s + QDir::toNativeSeparators(dataFolder)};
    CatalogueStore &store = catalogueStore();
    const QString folder = QDir(dataFolder).absolutePath() + QLatin1Char('/');
    // A batch keeps the connection its first pool made.
    if ((!store.isConnected() || store.dataFolder() != folder) && !store.connect(folder))
        throw InputError{u"Katalog açılamadı: "_s + store.db().lastErrorText()};
    if (!store.TBBORU->open())
        throw InputError{u"Boru fiyat tablosu açılamadı: "_s + store.TBBORU->lastError().message};
}

// The option lists under `lists`, by name and item index, in file order.
QList<QPair<QString, int>> readLists(const QJsonObject &root)
{
    QList<QPair<QString, int>> out;
    if (!root.contains(u"lists"_s))
        return out;
    const QJsonValue v = root.value(u"lists"_s);
    if (!v.isObject())
        throw InputError{u"lists bir nesne olmalı."_s};
    const QJsonObject lists = v.toObject();
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        const QJsonValue item = it.value();
        if (!item.isDouble() || item.toDouble() != std::floor(item.toDouble()))
            throw InputError{u"lists."_s + it.key() + u" bir tam sayı olmalı."_s};
        out.append({it.key(), item.toInt()});
    }
    return out;
}

// The calculation as JSON; with `wizard` the wizard's state too.
QJsonObject poolJson(const CalculationState &calc, bool wizard)
{
    QJsonObject out = offers::calculationJson(calc, wizard);
    out.insert(u"headLoss"_s, headLossJson(calc));
    return out;
}

// Makes the data folder's pipe prices and catalogue the ones the wizard reads.
void openDataFolder(const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return;
    openPipePrices(dataFolder);
    appState().dataFolder = QDir(dataFolder).absolutePath() + u'/';
    if (!openCatalogue())
        throw InputError{u"Katalog açılamadı."_s};
}

// {"open": PATH, "actions": [...]}: a saved calculation loaded as the
// calculation window loads it, the actions carried out, the state printed.
std::optional<QJsonObject> reopenPool(CliContext &ctx, const QJsonObject &root)
{
    for (const QString &k : root.keys()) {
        if (k != u"open"_s && k != u"actions"_s)
            throw InputError{u"\"open\" ile yalnızca \"actions\" verilebilir; bilinmeyen alan \""_s +
                             k + u"\"."_s};
    }
    const QJsonValue open = root.value(u"open"_s);
    if (!open.isString() || open.toString().isEmpty())
        throw InputError{u"open bir dosya yolu olmalı."_s};
    const QString path = open.toString();
    std::optional<QJsonArray> actions;
    if (root.contains(u"actions"_s)) {
        if (!root.value(u"actions"_s).isArray())
            throw InputError{u"actions bir dizi olmalı."_s};
        actions = root.value(u"actions"_s).toArray();
    }
    openDataFolder(ctx.dataFolder);

    CalculationState calc;
    calc.create(ctx.dataFolder);
    // The register row the file belongs to, as the register window opens it.
    int row = 0;
    if (!ctx.dataFolder.isEmpty()) {
        StoreTable *hesap = catalogueStore().TBHESAP;
        if (hesap && (hesap->isOpen() || hesap->open()))
            row = offers::registerNumberOfFile(offers::RegisterKind::Calculations, *hesap, path,
                                               appState().dataFolder);
    }
    // The reader tells the user (standard error) what kept it from loading.
    if (offers::loadOfferFile(calc, path, row) != offers::LoadResult::Loaded)
        return std::nullopt;
    calc.setNeverSaved(false);
    if (actions) {
        try {
            runPoolActions(calc, *actions, ctx.dataFolder);
        } catch (const PoolScriptError &e) {
            throw InputError{e.message};
        }
    }
    return poolJson(calc, true);
}

// The output of one pool description. Throws InputError; none when a saved
// calculation could not be read (its reader has told why).
std::optional<QJsonObject> poolOutput(CliContext &ctx, const QByteArray &raw)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &err);
    if (err.error != QJsonParseError::NoError)
        throw InputError{u"JSON okunamadı (konum "_s + QString::number(err.offset) + u"): "_s +
                         err.errorString()};
    if (!doc.isObject())
        throw InputError{u"Girdi bir JSON nesnesi olmalı."_s};
    const QJsonObject root = doc.object();
    if (root.contains(u"open"_s))
        return reopenPool(ctx, root);
    static const QStringList known{
        u"mainPool"_s,     u"childPool"_s,         u"massagePool"_s,
        u"calcMethod"_s,   u"poolTypeIndex"_s,     u"tseDisinfection"_s,
        u"waterKind"_s,    u"filterMediaLayers"_s, u"overflowSystem"_s,
        u"overflowKind"_s, u"poolConstruction"_s,  u"hasDrainageManhole"_s,
        u"boxes"_s,        u"pumpedFlow"_s,        u"lists"_s,
        u"actions"_s,      u"hydraulics"_s};
    for (const QString &k : root.keys()) {
        if (!known.contains(k))
            throw InputError{u"Bilinmeyen alan \""_s + k + u"\"."_s};
    }

    PoolParametersInput in;
    if (!root.contains(u"mainPool"_s))
        throw InputError{u"mainPool verilmedi."_s};
    in.mainPool = readPool(root, "mainPool");
    if (in.mainPool.shape == Absent)
        throw InputError{u"mainPool.shape 0 ile 2 arasında olmalı."_s};
    if (root.contains(u"childPool"_s)) {
        in.childPool = readPool(root, "childPool");
        in.hasChildPool = true;
    }
    if (root.contains(u"massagePool"_s)) {
        in.massagePool = readPool(root, "massagePool");
        in.hasMassagePool = true;
    }
    in.calcMethod = choice(root, "calcMethod", MethodGeneral, 2);
    in.poolTypeIndex = choice(root, "poolTypeIndex", defaultPoolTypeIndex(in.calcMethod),
                              int(poolTypeList(in.calcMethod).size()));
    in.tseDisinfection = choice(root, "tseDisinfection", 0, 2);
    in.waterKind = choice(root, "waterKind", 0, 2);
    in.filterMediaLayers = choice(root, "filterMediaLayers", 0, 2);
    in.overflowSystem = choice(root, "overflowSystem", 0, 2);
    in.overflowKind = choice(root, "overflowKind", 1, 2);
    in.poolConstruction = choice(root, "poolConstruction", 0, 2);
    in.hasDrainageManhole = choice(root, "hasDrainageManhole", 0, 2) == 1;
    if (in.calcMethod == MethodTse)
        in.overflowSystem = 0; // the TSE method always has an overflow channel
    if (!canAccept(in))
        throw InputError{
            u"Havuz ölçüleri eksik: yüzey alanı, hacim ve çevre (Genel Yöntemde derinlik de) "
            u"sıfırdan büyük olmalı."_s};

    std::optional<double> pumped;
    if (root.contains(u"pumpedFlow"_s)) {
        const QJsonValue v = root.value(u"pumpedFlow"_s);
        if (!v.isDouble() || v.toDouble() < 0)
            throw InputError{u"pumpedFlow sıfır ya da pozitif bir sayı olmalı."_s};
        pumped = v.toDouble();
    }
    QList<QPair<QString, double>> boxEdits;
    if (root.contains(u"boxes"_s)) {
        const QJsonValue v = root.value(u"boxes"_s);
        if (!v.isObject())
            throw InputError{u"boxes bir nesne olmalı."_s};
        const QJsonObject boxes = v.toObject();
        QStringList order = boxKeyOrder(raw);
        if (order.size() != boxes.size())
            order = boxes.keys();
        for (const QString &name : order) {
            const QJsonValue value = boxes.value(name);
            if (!value.isDouble())
                throw InputError{u"boxes."_s + name + u" bir sayı olmalı."_s};
            boxEdits.append({name, value.toDouble()});
        }
    }

    const QList<QPair<QString, int>> listChoices = readLists(root);
    std::optional<QJsonArray> actions;
    if (root.contains(u"actions"_s)) {
        if (!root.value(u"actions"_s).isArray())
            throw InputError{u"actions bir dizi olmalı."_s};
        actions = root.value(u"actions"_s).toArray();
    }
    if (actions) {
        // The selections read the whole catalogue.
        openDataFolder(ctx.dataFolder);
    } else if (!ctx.dataFolder.isEmpty()) {
        openPipePrices(ctx.dataFolder);
    }

    CalculationState calc;
    // The selection parameters and texts of the data folder serve the
    // scripted wizard's selections.
    calc.create(ctx.dataFolder);
    calc.startNew(in);
    for (const auto &[name, index] : listChoices) {
        if (calc.listItemCount(name) == 0)
            throw InputError{u"Bilinmeyen liste \""_s + name + u"\"."_s};
        if (!calc.chooseListItem(name, index))
            throw InputError{u"lists."_s + name + u" 0 ile "_s +
                             QString::number(calc.listItemCount(name) - 1) +
                             u" arasında olmalı."_s};
    }
    for (const auto &[name, value] : boxEdits) {
        if (!calc.hasBox(name))
            throw InputError{u"Bilinmeyen kutu \""_s + name + u"\"."_s};
        if (!calc.editBox(name, value))
            throw InputError{u"\""_s + name + u"\" kutusu bu hesapta değiştirilemez."_s};
    }
    if (root.contains(u"hydraulics"_s)) {
        const QString bad = applyHydraulicsJson(calc, root.value(u"hydraulics"_s));
        if (!bad.isEmpty())
            throw InputError{bad};
    }
    if (pumped)
        calc.applyPumpedFlow(*pumped);
    if (actions) {
        try {
            runPoolActions(calc, *actions, ctx.dataFolder);
        } catch (const PoolScriptError &e) {
            throw InputError{e.message};
        }
    }

    return poolJson(calc, actions.has_value());
}

// Forwards the messages of one pool of a batch and keeps them, so that a pool
// that fails without an error of its own still says why on its line.
class BatchLineDialogs final : public Dialogs
{
public:
    explicit BatchLineDialogs(Dialogs &next) : m_next(next) {}
    QStringList messages;

    void showInfo(const QString &text) override { keep(text), m_next.showInfo(text); }
    void showError(const QString &text) override { keep(text), m_next.showError(text); }
    bool askYesNo(const QString &text) override { return m_next.askYesNo(text); }
    Answer askYesNoCancel(const QString &text) override { return m_next.askYesNoCancel(text); }
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial) override
    {
        return m_next.inputText(caption, prompt, initial);
    }
    std::optional<QString> openFile(const QString &caption, const QString &startPath,
                                    const QString &filter) override
    {
        return m_next.openFile(caption, startPath, filter);
    }
    std::optional<QString> saveFile(const QString &caption, const QString &startPath,
                                    const QString &filter, const QString &defaultSuffix) override
    {
        return m_next.saveFile(caption, startPath, filter, defaultSuffix);
    }
    std::optional<QString> chooseFolder(const QString &caption, const QString &prompt,
                                        const QString &startFolder) override
    {
        return m_next.chooseFolder(caption, prompt, startFolder);
    }

private:
    void keep(const QString &text)
    {
        QStringList lines;
        for (const QString &line : text.split(QRegularExpression(u"[\r\n]+"_s)))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        messages << lines.join(u' ');
    }
    Dialogs &m_next;
};

// What the process holds between two pools of a batch, taken before the
// first: each pool starts from it as a process of its own would.
struct BatchStart {
    AppState state = appState();
    AppSettings settings = ::settings();

    void restore() const
    {
        appState() = state;
        ::settings() = settings;
        memoryTables().clearAll();
        freeItemBuffer() = EquipmentSlot();
        catalogue::pageText().clear();
        // Each open table object is closed and opened again: what it read,
        // its current row and any edit are gone, as in a new process.
        CatalogueStore &store = catalogueStore();
        if (!store.isConnected())
            return;
        for (StoreTable *table : store.tables()) {
            if (table->isOpen()) {
                table->close();
                table->open();
            }
        }
        store.QTEXT->close();
        store.QGRUPURUN->close();
    }
};

// --batch FILE|-: one pool description a line, one output line each, in
// order; a pool that fails gives {"error": "..."} on its line and the rest go
// on. Exit 1 when any failed.
int runBatch(CliContext &ctx, const QString &file)
{
    QFile in;
    const bool opened = file == u"-"_s ? in.open(stdin, QIODevice::ReadOnly)
                                       : (in.setFileName(file), in.open(QIODevice::ReadOnly));
    if (!opened) {
        cliError(u"\""_s + file + u"\" okunamadı."_s);
        return 1;
    }
#ifdef __GLIBC__
    // Each pool builds and frees a heap of small objects: giving the freed top
    // of the heap back to the system after every pool and taking it again for
    // the next one cost more than the pools themselves.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
    const BatchStart start;
    bool allPassed = true;
    for (;;) {
        const QByteArray line = in.readLine();
        if (line.isEmpty())
            break;
        if (line.trimmed().isEmpty())
            continue;
        start.restore();
        Dialogs &previous = dialogs();
        BatchLineDialogs lineDialogs(previous);
        setDialogs(&lineDialogs);
        QJsonObject out;
        bool failed = true;
        try {
            const std::optional<QJsonObject> result = poolOutput(ctx, line);
            if (result) {
                out = *result;
                failed = false;
            } else {
                const QString why = lineDialogs.messages.join(u' ');
                out.insert(u"error"_s, why.isEmpty() ? u"Hesap dosyası açılamadı."_s : why);
            }
        } catch (const InputError &e) {
            cliError(e.message);
            out = QJsonObject{{u"error"_s, e.message}};
        }
        setDialogs(&previous);
        if (failed)
            allPassed = false;
        cliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)) + u'\n');
        std::fflush(stdout);
    }
    return allPassed ? 0 : 1;
}

int runPool(CliContext &ctx, QStringList args)
{
    if (args.size() == 2 && args.first() == u"--batch"_s)
        return runBatch(ctx, args.at(1));
    if (args.size() != 1) {
        cliError(u"Kullanım: orvak-cli pool DOSYA (ya da standart giriş için \"-\")\n"
                 u"       orvak-cli pool --batch DOSYA.jsonl (satır başına bir havuz; \"-\" "
                 u"standart giriş)"_s);
        return 2;
    }
    try {
        const std::optional<QJsonObject> out = poolOutput(ctx, readInput(args.first()));
        if (!out)
            return 1;
        cliPrint(QString::fromUtf8(QJsonDocument(*out).toJson(QJsonDocument::Indented)));
        return 0;
    } catch (const InputError &e) {
        cliError(e.message);
        return 1;
    }
}

CliRegistration reg("pool",
                    "DOSYA | - | --batch DOSYA.jsonl  havuz parametrelerinden debi, süre, boru "
                    "çapları ve kutuları JSON olarak yazar (--data ile boru fiyatları; --batch "
                    "ile satır başına bir havuz, satır başına bir çıktı)",
                    runPool);

} // namespace
