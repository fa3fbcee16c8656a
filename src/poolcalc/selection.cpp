/*
 * Turns the catalogue into product choices for the calculation. Selection keys become group-code
 * conditions. linkedProducts reads the products of matching groups through CatalogueLookups, a
 * process-wide singleton that holds prepared statements and a cache of whole selections. Candidate
 * builders size pumps, filters and heaters against a requirement, and the request builders turn
 * candidates into sorted selector tables. runSelector shows a table and maps the picked row back
 * to a ChosenProduct, which selectPump, selectFilter, selectHeater and selectGeneral return or
 * write into equipment slots with fillSlotFromProduct.
 */
#include "poolcalc/selection.h"
#include "poolcalc/pumpchart.h"

#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/filestamp.h"
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <numeric>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// ⌈x⌉, at least 1; a quotient a hair above a whole number (a rounding error
// of the division) counts as that number.
double countFor(double x)
{
    double c = std::ceil(x);
    // For example, x = 2.0000000001 gives ceil 3, and 3 − x exceeds 1 − 1e-9, so c becomes 2. x =
    // 2.3 gives 3, and x = 0.4 gives the minimum of 1.
    if (c - x > 1 - 1e-9 * std::max(1.0, std::fabs(x)))
        c -= 1;
    return std::max(1.0, c);
}

// Cost and price cells: "#,##0.00", "SOR" for a zero amount.
QString moneyCell(double value)
{
    return nearlyEqual(value, 0) ? u"SOR"_s : num::formatFloat(u"#,##0.00"_s, value);
}

// The fields of URUNLER the calculation reads, in the order of the look-up's
// columns; values go through the same conversion as the table objects'.
const char *const kProductFields[] = {"KOD",      "TANIM", "TUR",     "PARAM1", "PARAM2",
                                      "PARAMS",   "FIYAT", "FIYATENG", "BIRIM", "KDV",
                                      "AGIRLIK",  "HACIM", "MINMIKTAR"};

CatalogueProduct productFrom(const store::Statement &st)
{
    // The field definitions are resolved by name once, on the first call, in kProductFields order,
    // so index i here matches column i of the product query.
    static const QList<const store::FieldDef *> fields = [] {
        QList<const store::FieldDef *> out;
        const store::TableDef *def = store::tableDef(u"URUNLER"_s);
        for (const char *name : kProductFields)
            out << def->field(QString::fromLatin1(name));
        return out;
    }();
    // Each column goes through its field's stored-value conversion before the QVariant is turned
    // into a C++ type.
    auto v = [&](int column) { return store::fromStored(*fields.at(column), st.value(column)); };
    CatalogueProduct p;
    p.code = v(0).toString();
    p.description = v(1).toString();
    p.tur = v(2).toInt();
    p.param1 = v(3).toDouble();
    p.param2 = v(4).toDouble();
    p.params = v(5).toString();
    p.price = v(6).toDouble();
    p.exportPrice = v(7).toDouble();
    // The unit is cut to 10 characters.
    p.unit = v(8).toString().left(10);
    p.vat = v(9).toDouble();
    p.weight = v(10).toDouble();
    p.volume = v(11).toDouble();
    p.minimumQuantity = v(12).toInt();
    return p;
}

// The look-ups of the calculation by key (a product by KOD, a group's code by
// ID), prepared once on the store's connection and let go when it closes.
// Each reads one row through the table's index, never the whole table.
class CatalogueLookups
{
public:
    static CatalogueLookups &instance()
    {
        static CatalogueLookups lookups;
        return lookups;
    }

    std::optional<CatalogueProduct> product(const QString &code)
    {
        // The statement is prepared on first use. Its column list comes from kProductFields, so
        // the column numbers productFrom reads stay in step with it.
        store::Statement &st = statement(m_product, [] {
            QStringList columns;
            for (const char *name : kProductFields)
                columns << QString::fromLatin1(name);
            // ORDER BY rowid LIMIT 1 means that, with duplicate codes, the earliest stored row is
            // the one returned.
            return u"SELECT %1 FROM urunler.URUNLER WHERE KOD = ? ORDER BY rowid LIMIT 1"_s.arg(
                columns.join(u", "_s));
        });
        st.bind(1, code);
        std::optional<CatalogueProduct> out;
        if (st.next())
            out = productFrom(st);
        // The failure flag only ever turns on here. It stays set across calls until
        // clearReadFailed.
        m_readFailed = m_readFailed || st.failed();
        // Resetting after each read lets the next call rebind the same prepared statement.
        st.reset();
        return out;
    }

    std::optional<QString> groupCode(int id)
    {
        store::Statement &st = statement(m_groupCode, [] {
            return u"SELECT KOD FROM gruplar.GRUPLAR WHERE ID = ? ORDER BY rowid LIMIT 1"_s;
        });
        st.bind(1, id);
        std::optional<QString> out;
        if (st.next()) {
            static const store::FieldDef *kod = store::tableDef(u"GRUPLAR"_s)->field(u"KOD"_s);
            out = store::fromStored(*kod, st.value(0)).toString();
        }
        m_readFailed = m_readFailed || st.failed();
        st.reset();
        return out;
    }

    // The rows of a selection as last read, while the tables they come from
    // stay as they were (their files' stamps): the selections of one
    // calculation ask for the same groups again and again.
    const QList<LinkedProduct> *cachedSelection(const QList<GroupCodeCondition> &tests)
    {
        checkVersion();
        // checkVersion runs first, so entries kept before a table file changed are dropped before
        // the lookup. The returned pointer points into the hash and is good only until the next
        // keepSelection or clear.
        const auto it = m_selections.constFind(selectionKey(tests));
        return it == m_selections.constEnd() ? nullptr : &it.value();
    }
    void keepSelection(const QList<GroupCodeCondition> &tests, const QList<LinkedProduct> &rows)
    {
        // A catalogue read whole is not kept: the cache stays small.
        if (m_cachedRows + rows.size() > kMaxCachedRows) {
            m_selections.clear();
            m_cachedRows = 0;
        }
        // A single selection of more than 20000 rows is never kept, even in an empty cache.
        if (rows.size() > kMaxCachedRows)
            return;
        m_selections.insert(selectionKey(tests), rows);
        m_cachedRows += rows.size();
    }

    // Whether a look-up failed (an engine error, not a missing row) since the
    // flag was last cleared.
    bool readFailed() const { return m_readFailed; }
    void clearReadFailed() { m_readFailed = false; }

    // Disconnecting stops the store's signal from calling the lambda that captures this after
    // destruction.
    ~CatalogueLookups() { QObject::disconnect(m_disconnecting); }
    CatalogueLookups(const CatalogueLookups &) = delete;
    CatalogueLookups &operator=(const CatalogueLookups &) = delete;

private:
    CatalogueLookups()
    {
        // The statements belong to the store's connection. When it closes they are destroyed, and
        // the version and cache are dropped with them.
        m_disconnecting =
            QObject::connect(&catalogueStore(), &CatalogueStore::disconnecting, [this] {
                m_product.reset();
                m_groupCode.reset();
                m_version.clear();
                m_selections.clear();
                m_cachedRows = 0;
            });
    }

    store::Statement &statement(std::unique_ptr<store::Statement> &slot,
                                const std::function<QString()> &sql)
    {
        // A statement is prepared again when none exists or the old one is invalid. Otherwise it
        // is only reset for reuse.
        if (!slot || !slot->isValid())
            slot = std::make_unique<store::Statement>(catalogueStore().db(), sql());
        else
            slot->reset();
        return *slot;
    }

    static QString selectionKey(const QList<GroupCodeCondition> &tests)
    {
        QString key;
        for (const GroupCodeCondition &t : tests)
            key += (t.kind == GroupCodeCondition::Like ? u'~' : u'=') + t.code + u'\n';
        return key;
    }
    // Drops what was kept when a table of the selections has changed (or was
    // replaced) since: its file's stamp, which every committed write moves.
    void checkVersion()
    {
        // The version joins the data folder with the stamps of three table files. Moving to
        // another folder drops the cache just as a write does.
        QString version = catalogueStore().dataFolder();
        for (const char *table : {"URUNLER", "URUNGRP", "GRUPLAR"})
            version += u'|' + store::fileStamp(catalogueStore().tablePath(
                                  *store::tableDef(QString::fromLatin1(table))));
        if (version == m_version)
            return;
        m_version = version;
        m_selections.clear();
        m_cachedRows = 0;
    }
    static constexpr qsizetype kMaxCachedRows = 20000;

    QMetaObject::Connection m_disconnecting;
    QString m_version;
    QHash<QString, QList<LinkedProduct>> m_selections;
    qsizetype m_cachedRows = 0;
    bool m_readFailed = false;
    std::unique_ptr<store::Statement> m_product;
    std::unique_ptr<store::Statement> m_groupCode;
};

// The products table of the calculation, opened when needed.
StoreTable *productTable()
{
    // The table is opened on demand. A failed open gives null, which callers treat as no products
    // at all.
    StoreTable *t = catalogueStore().TBURUNHESAP;
    if (!t->isOpen() && !t->open())
        return nullptr;
    return t;
}

StoreTable *groupTable()
{
    StoreTable *t = catalogueStore().tbgruptemp;
    if (!t->isOpen() && !t->open())
        return nullptr;
    return t;
}

Candidate baseCandidate(const LinkedProduct &row, bool exportPrices)
{
    Candidate c;
    c.code = row.product.code;
    c.description = normaliseUnits(row.product.description);
    c.groupId = row.groupId;
    // The group code is cut to 10 characters.
    c.groupCode = row.groupCode.left(10);
    c.price = row.product.priceFor(exportPrices);
    return c;
}

QString currentDiameterBox(PipeScope scope, int row)
{
    return pipeRow(scope, row).diameter;
}

// Fills the request's common parts and sorts it by the initial key.
void finishRequest(Selector::Request &r, const QString &currentCode, int initialKey)
{
    // currentRow is set before sorting so that sortRequest can move it along with its row. It
    // falls back to row 0 afterwards when the code was not found or was empty.
    r.sortKey = initialKey;
    r.currentRow = r.rows.isEmpty() ? -1 : 0;
    const int current = int(r.codes.indexOf(currentCode));
    if (current >= 0 && !currentCode.isEmpty())
        r.currentRow = current;
    r.language = appState().catalogueLanguage;
    sortRequest(r, initialKey);
    if (current < 0 || currentCode.isEmpty())
        r.currentRow = r.rows.isEmpty() ? -1 : 0;
}

template <typename T> void appendBase(Selector::Request &r, const T &c)
{
    r.codes << c.code;
    r.groupIds << c.groupId;
}

std::optional<ChosenProduct> runSelector(Selector::Request request, bool exportPrices,
                                         const std::function<ChosenProduct(int)> &chosen)
{
    // An empty list shows the kind's "nothing found" message instead of opening the selector.
    if (request.rows.isEmpty()) {
        dialogs().showInfo(nothingFoundMessage(request.kind));
        return std::nullopt;
    }
    request.exportPrices = exportPrices;
    const std::optional<int> row = selector().choose(request);
    // A cancelled selector, or a row outside the table, gives no product.
    if (!row || *row < 0 || *row >= request.rows.size())
        return std::nullopt;
    return chosen(*row);
}

} // namespace

// --- Selection keys -----------------------------------------------------------

GroupCondition buildGroupCondition(const SelectionParameters &selection, const QString &keyName,
                                   const QString &explicitList)
{
    // An explicit list takes the place of the key's value from the selection parameters. Entries
    // are separated by commas, and blanks are skipped.
    const QString list = explicitList.isEmpty() ? selection.value(keyName) : explicitList;
    GroupCondition c;
    QStringList parts;
    for (const QString &raw : list.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        const GroupCodeCondition test = GroupCodeCondition::fromEntry(entry);
        c.tests << test;
        // Each entry gives one test and one bracketed text term. An entry X that fromEntry marks
        // as Like gives (kod like 'X'), otherwise (kod='X'), and the terms are joined with " or ".
        parts << (test.kind == GroupCodeCondition::Like ? u"(kod like '"_s + entry + u"')"_s
                                                        : u"(kod='"_s + entry + u"')"_s);
    }
    if (c.tests.isEmpty()) {
        dialogs().showInfo(keyName + u" için sorgu parametreleri tanımlanmamış."_s);
        // With no entries the user is told, tests stay empty and the text matches any nonempty
        // code.
        c.text = u"(kod<>'')"_s;
        return c;
    }
    c.text = parts.join(u" or "_s);
    return c;
}

// --- Technical numbers --------------------------------------------------------

namespace
{

// The first line holds the heads and the second the flows, separated by '|'. A "-" counts as 0, a
// shorter list is padded with 0 and the point count is capped at kMaxCurvePoints. For example,
// "30|25|20" over "0|10|20" gives (30,0), (25,10) and (20,20).
QList<CurvePoint> readPumpCurve(const QString &params)
{
    QString text = params;
    // CRLF and lone CR both become LF, so the two lines split the same way whatever line endings
    // the text has.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto items = [](const QString &line) {
        QList<double> values;
        if (line.trimmed().isEmpty())
            return values;
        for (const QString &raw : line.split(QLatin1Char('|'))) {
            const QString item = raw.trimmed();
            values << (item == u"-"_s ? 0.0 : parseNumber(item));
        }
        return values;
    };
    const QList<double> heads = items(lines.value(0));
    const QList<double> flows = items(lines.value(1));
    const int n = int(std::min<qsizetype>(std::max(heads.size(), flows.size()), kMaxCurvePoints));
    QList<CurvePoint> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i)
        points.append({heads.value(i, 0.0), flows.value(i, 0.0)});
    return points;
}

} // namespace

QList<CurvePoint> parsePumpCurve(const QString &params)
{
    // Every pump selection reads the curves of its candidates again: what a
    // text gave is kept (with the decimal separator it was read with).
    static QHash<QString, QList<CurvePoint>> read;
    // The decimal separator is part of the key because the same text can parse to other numbers
    // under another separator.
    const QString key = num::decimalSeparator() + params;
    if (const auto it = read.constFind(key); it != read.cend())
        return *it;
    // At 4096 texts the whole memo is cleared rather than trimmed.
    if (read.size() >= 4096)
        read.clear();
    return read.insert(key, readPumpCurve(params)).value();
}


QList<CurvePoint> densifyCurve(const QList<CurvePoint> &points)
{
    // Points beyond kMaxCurvePoints are dropped. room is what is left for points filled in
    // between.
    const QList<CurvePoint> given = points.mid(0, kMaxCurvePoints);
    qsizetype room = kMaxCurvePoints - given.size();
    QList<CurvePoint> out;
    out.reserve(kMaxCurvePoints);
    for (qsizetype i = 0; i < given.size(); ++i) {
        out.append(given.at(i));
        if (i + 1 >= given.size())
            break;
        const CurvePoint a = given.at(i);
        const CurvePoint b = given.at(i + 1);
        // Points are filled in only when b's rounded head is at least 2 above a's. For example, a
        // = (head 20, flow 30) and b = (24, 10) give d = 4 and add heads 21, 22 and 23 with flows
        // 25, 20 and 15. An equal or falling head adds nothing.
        const double d = double(std::lround(b.head) - std::lround(a.head));
        if (d <= 1)
            continue;
        // room shrinks with each inserted point, so the result never exceeds kMaxCurvePoints.
        for (int k = 1; k < int(d) && room > 0; ++k, --room)
            out.append({a.head + k * (b.head - a.head) / d, a.flow + k * (b.flow - a.flow) / d});
    }
    return out;
}

Connection inletConnection(const QString &params)
{
    QString line = params;
    line.replace(u"\r\n"_s, u"\n"_s);
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only the first line counts. Spaces and tabs are removed and the text is upper-cased before
    // the part ahead of the first '-' is read as the inlet.
    line = line.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    line = toTurkishUpper(line);
    const QString inlet = line.section(QLatin1Char('-'), 0, 0);
    Connection c;
    const qsizetype x = inlet.indexOf(QLatin1Char('X'));
    // "2X3" gives count 2 and size 3. Without an 'X' only the size is read and the count keeps its
    // default.
    if (x >= 0) {
        c.count = int(std::lround(parseNumber(inlet.left(x))));
        c.size = parseNumber(inlet.mid(x + 1));
    } else {
        c.size = parseNumber(inlet);
    }
    // An unparsable size becomes 0.
    if (!std::isfinite(c.size))
        c.size = 0;
    return c;
}

double inchToMillimetres(double inches)
{
    // Sizes are matched to within 1e-4, and a size outside the table gives 0. For example, 1.5
    // gives 50.
    static const double table[][2] = {{0.5, 20}, {0.75, 25}, {1, 32},   {1.25, 40}, {1.5, 50},
                                      {2, 63},   {2.5, 75},  {3, 90},   {4, 110},   {4.5, 125},
                                      {5, 140},  {6, 160},   {7, 200},  {8, 225},   {9, 250},
                                      {10, 280}, {12, 315},  {14, 355}, {16, 400}};
    for (const auto &entry : table) {
        if (std::fabs(inches - entry[0]) < 1e-4)
            return entry[1];
    }
    return 0;
}

// --- Catalogue rows -------------------------------------------------------------

std::optional<CatalogueProduct> findProduct(const QString &code)
{
    // An empty code is never looked up.
    if (code.isEmpty())
        return std::nullopt;
    // The product table has to open, although only the prepared look-up reads the row.
    if (!productTable())
        return std::nullopt;
    return CatalogueLookups::instance().product(code);
}

QList<LinkedProduct> linkedProducts(const GroupCondition &condition)
{
    QList<LinkedProduct> out;
    if (!productTable() || !groupTable())
        return out;
    CatalogueLookups &lookups = CatalogueLookups::instance();
    // A kept result for the same tests is returned before any query runs.
    if (const QList<LinkedProduct> *kept = lookups.cachedSelection(condition.tests))
        return *kept;
    // One read transaction over the query and its look-ups: the files are
    // locked and checked once for the selection, not once for each row.
    struct ReadScope {
        store::SqliteDb &db = catalogueStore().db();
        const bool active = db.exec(u"SAVEPOINT selection_read"_s);
        ~ReadScope()
        {
            if (active)
                db.exec(u"RELEASE selection_read"_s);
        }
    } scope;
    GroupProductQuery *q = catalogueStore().QGRUPURUN;
    // The query is closed before the new condition is set, so open() runs it again with the new
    // tests.
    q->close();
    q->setGroupCondition(condition.tests);
    if (!q->open())
        return out;

    // Only the products and groups the query names are read, each once.
    lookups.clearReadFailed();
    // These per-call tables make each product code and group ID read at most once, however many
    // rows name them.
    QHash<QString, std::optional<CatalogueProduct>> products;
    QHash<int, std::optional<QString>> groupCodes;
    for (int i = 0; i < q->recordCount(); ++i) {
        const QString code = q->valueAt(i, u"URUN"_s).toString();
        const int groupId = q->valueAt(i, u"GRUP"_s).toInt();
        auto p = products.find(code);
        if (p == products.end())
            p = products.insert(code, code.isEmpty() ? std::nullopt : lookups.product(code));
        auto g = groupCodes.find(groupId);
        if (g == groupCodes.end())
            g = groupCodes.insert(groupId, lookups.groupCode(groupId));
        // Rows whose product or group is not found are skipped, as are products with tur below 1.
        if (!p->has_value() || !g->has_value())
            continue;
        LinkedProduct lp;
        lp.product = **p;
        if (lp.product.tur < 1)
            continue;
        lp.groupId = groupId;
        lp.groupCode = **g;
        out.append(lp);
    }
    q->close();
    // A list read while a look-up failed is not kept, so a partial list is not served again later.
    if (!lookups.readFailed())
        lookups.keepSelection(condition.tests, out);
    return out;
}

// --- Candidates -----------------------------------------------------------------

std::optional<PumpCandidate> pumpCandidate(const LinkedProduct &row, const PumpRequirement &req,
                                           bool exportPrices)
{
    // A pump whose curve never reaches the required head with a positive flow is not a candidate.
    const std::optional<CurvePoint> p = dutyPoint(parsePumpCurve(row.product.params), req.head);
    if (!p)
        return std::nullopt;
    PumpCandidate c;
    static_cast<Candidate &>(c) = baseCandidate(row, exportPrices);
    c.flow = p->flow;
    c.head = p->head;
    // For example, 70 m³/h needed against 35 at the duty point gives 2 pumps, and against 36 it
    // gives ceil(1.94) = 2.
    c.count = countFor(req.flow / p->flow);
    c.cost = c.count * c.price;
    return c;
}

std::optional<FilterCandidate> filterCandidate(const LinkedProduct &row,
                                               const FilterRequirement &req, bool exportPrices)
{
    // The rounded param2 has to equal the required valve type.
    if (std::lround(row.product.param2) != req.valveType)
        return std::nullopt;
    // param1 divided by 2000 gives the radius. For example, 1000 gives r = 0.5 and a surface of
    // about 0.785. An area of 2 then needs 3 filters, and the speed is flow/(3 × 0.785).
    const double r = row.product.param1 / 2000;
    const double surface = std::numbers::pi * r * r;
    if (!(surface > 0))
        return std::nullopt;
    FilterCandidate c;
    static_cast<Candidate &>(c) = baseCandidate(row, exportPrices);
    c.diameter = row.product.param1;
    c.surface = surface;
    c.count = countFor(req.area / surface);
    c.speed = req.flow / (c.count * surface);
    c.cost = c.count * c.price;
    return c;
}

std::optional<HeaterCandidate> heaterCandidate(const LinkedProduct &row,
                                               const HeaterRequirement &req, bool exportPrices)
{
    // For an electric heater param1 is scaled by 1000 × 0.86, so 12 gives 10320, the figure
    // compared with req.capacity. Other kinds use param1 as it stands.
    const double capacity =
        req.kind == ElectricHeater ? row.product.param1 * 1000 * 0.86 : row.product.param1;
    if (!(capacity > 0))
        return std::nullopt;
    HeaterCandidate c;
    static_cast<Candidate &>(c) = baseCandidate(row, exportPrices);
    c.capacity = capacity;
    c.count = countFor(req.capacity / capacity);
    c.cost = c.count * c.price;
    return c;
}

QList<PumpCandidate> listPumps(const GroupCondition &condition, const PumpRequirement &req,
                               bool exportPrices)
{
    QList<PumpCandidate> out;
    QSet<QString> listed;
    // Pumps are listed once per code: a later row with the same code, from another group, is
    // skipped. A row that failed the duty test is not recorded, so a later row with its code can
    // still be listed.
    for (const LinkedProduct &row : linkedProducts(condition)) {
        if (listed.contains(row.product.code))
            continue;
        if (const auto c = pumpCandidate(row, req, exportPrices)) {
            out.append(*c);
            listed.insert(c->code);
        }
    }
    return out;
}

QList<FilterCandidate> listFilters(const GroupCondition &condition, const FilterRequirement &req,
                                   bool exportPrices)
{
    QList<FilterCandidate> out;
    for (const LinkedProduct &row : linkedProducts(condition)) {
        if (const auto c = filterCandidate(row, req, exportPrices))
            out.append(*c);
    }
    return out;
}

QList<HeaterCandidate> listHeaters(const GroupCondition &condition, const HeaterRequirement &req,
                                   bool exportPrices)
{
    QList<HeaterCandidate> out;
    for (const LinkedProduct &row : linkedProducts(condition)) {
        if (const auto c = heaterCandidate(row, req, exportPrices))
            out.append(*c);
    }
    return out;
}

// --- Role filters -----------------------------------------------------------------

bool roleAccepts(const CalculationState &state, int roleFilter, const CatalogueProduct &product,
                 double valveDiameter)
{
    auto maxDosing = [&] { return state.selection().maxDosingPumpCapacity(); };
    auto drainFits = [&](const QString &diameterBox) {
        // A drain fits when its param1 equals the pipe diameter in the given box, or when param1
        // is 0.
        return nearlyEqual(product.param1, state.box(diameterBox)) ||
               nearlyEqual(product.param1, 0);
    };
    switch (roleFilter) {
    case DosingFilter: {
        // tur 1 is always accepted. tur 2 needs param1 of at least 0.8 % of the total volume, so
        // 500 needs 4. When the need exceeds the largest dosing capacity, every tur 2 product with
        // a capacity is accepted.
        if (product.tur == 1)
            return true;
        // A capacity-rated product without a capacity cannot be counted.
        const double need = 0.008 * state.params().totalVolume;
        return product.tur == 2 && product.param1 > 0 &&
               (product.param1 >= need || need > maxDosing());
    }
    case FlocculationFilter: {
        // The need is 0.2 % of ceDEBI, so 250 needs 0.5. As with dosing, a need above the largest
        // capacity accepts every product with a capacity.
        const double need = 0.002 * state.box(BoxName::ceDEBI);
        return product.param1 > 0 && (product.param1 >= need || need > maxDosing());
    }
    case ValveFilter:
        return nearlyEqual(product.param1, valveDiameter);
    case BalanceTankDrainFilter:
        return drainFits(currentDiameterBox(PipesMain, 1));
    case CornerFilter: {
        // The parameter of equipment slot 5 is compared with param1. A parameter of 0 accepts
        // every product.
        const double grid = state.equipment().value(5).parameter;
        return nearlyEqual(grid, 0) || nearlyEqual(product.param1, grid);
    }
    case MainDrainFilter:
        return drainFits(currentDiameterBox(PipesMain, 2));
    case ChildDrainFilter:
        return drainFits(currentDiameterBox(PipesChild, 2));
    case MassageDrainFilter:
        return drainFits(currentDiameterBox(PipesMassage, 2));
    default:
        // Any other filter value accepts every product.
        return true;
    }
}

QList<Candidate> listGeneral(const CalculationState &state, const GroupCondition &condition,
                             int roleFilter, double valveDiameter)
{
    const bool exportPrices = usesExportPrices(state);
    QList<Candidate> out;
    for (const LinkedProduct &row : linkedProducts(condition)) {
        if (roleAccepts(state, roleFilter, row.product, valveDiameter))
            out.append(baseCandidate(row, exportPrices));
    }
    return out;
}

// --- Selector requests -------------------------------------------------------------

QString nothingFoundMessage(Selector::Kind kind)
{
    switch (kind) {
    case Selector::Kind::Pump:
        return u"Şartları sağlayan hiç bir pompa bulunamadı."_s;
    case Selector::Kind::Filter:
        return u"Şartları sağlayan hiç bir filtre bulunamadı."_s;
    case Selector::Kind::Heater:
        return u"Şartları sağlayan hiç bir ısıtıcı bulunamadı."_s;
    case Selector::Kind::General:
        break;
    }
    return u"Şartları sağlayan hiç bir kayıt bulunamadı."_s;
}

Selector::Request generalRequest(const QList<Candidate> &candidates, const QString &title,
                                 const QString &currentCode)
{
    Selector::Request r;
    r.kind = Selector::Kind::General;
    r.caption = title.isEmpty() ? u"Genel Seçim"_s : title;
    r.columns = {u"Kod"_s, u"Eleman"_s, u"Fiyat"_s};
    r.sortItems = r.columns;
    r.numericColumns = {false, false, true};
    for (const Candidate &c : candidates) {
        r.rows << QStringList{c.code, c.description, moneyCell(c.price)};
        r.sortValues << QVariantList{c.code, c.description, c.price};
        appendBase(r, c);
    }
    // The initial key 3 sorts by price, ascending.
    finishRequest(r, currentCode, 3);
    return r;
}

Selector::Request pumpRequest(const QList<PumpCandidate> &candidates, double requiredFlow,
                              const QString &currentCode)
{
    Selector::Request r;
    r.kind = Selector::Kind::Pump;
    r.caption = u"Pompa Seçimi"_s;
    r.columns = {u"Kod"_s, u"Pompa"_s, u"mSS"_s, u"m³/saat"_s, u"Adet"_s, u"Maliyet"_s};
    r.sortItems = r.columns;
    r.numericColumns = {false, false, true, true, true, true};
    r.requiredFlow = requiredFlow;
    for (const PumpCandidate &c : candidates) {
        // For example, a required flow of 70 met by 2 pumps of 40 gives 40 × 100 × 2 / 70 − 100 ≈
        // 14.3, shown as "(+ % 14)". A required flow of 0 gives 0.
        const double excess =
            nearlyEqual(requiredFlow, 0) ? 0 : c.flow * 100 * c.count / requiredFlow - 100;
        r.rows << QStringList{c.code,
                              c.description,
                              num::formatFloat(u"#,##0.##"_s, c.head),
                              num::formatFloat(u"#,##0.000"_s, c.flow) + u" (+ % "_s +
                                  num::formatFloat(u"0"_s, excess) + u")"_s,
                              num::formatFloat(u"0"_s, c.count),
                              moneyCell(c.cost)};
        // The flow column sorts by the excess percentage, not by the flow shown in the cell.
        r.sortValues << QVariantList{c.code, c.description, c.head, excess, c.count, c.cost};
        appendBase(r, c);
    }
    // Key 6 sorts by cost, ascending.
    finishRequest(r, currentCode, 6);
    return r;
}

Selector::Request filterRequest(const QList<FilterCandidate> &candidates,
                                const QString &currentCode)
{
    Selector::Request r;
    r.kind = Selector::Kind::Filter;
    r.caption = u"Filtre Seçimi"_s;
    r.columns = {u"Kod"_s, u"Filtre"_s, u"Flt. Alanı"_s, u"Adet"_s, u"Flt. Hızı"_s, u"Maliyet"_s};
    r.sortItems = {u"Kod"_s,  u"Filtre"_s,          u"Filtrasyon Alanı"_s,
                   u"Adet"_s, u"Filtrasyon Hzıı"_s, u"Maliyet"_s};
    r.numericColumns = {false, false, true, true, true, true};
    for (const FilterCandidate &c : candidates) {
        r.rows << QStringList{c.code,
                              c.description,
                              num::formatFloat(u"#,##0.00"_s, c.surface) + u" m²"_s,
                              num::formatFloat(u"0"_s, c.count),
                              num::formatFloat(u"#,##0.00"_s, c.speed) + u" m³/h"_s,
                              moneyCell(c.cost)};
        r.sortValues << QVariantList{c.code, c.description, c.surface, c.count, c.speed, c.cost};
        appendBase(r, c);
    }
    finishRequest(r, currentCode, 6);
    return r;
}

Selector::Request heaterRequest(const QList<HeaterCandidate> &candidates,
                                const QString &currentCode)
{
    Selector::Request r;
    r.kind = Selector::Kind::Heater;
    r.caption = u"Isıtıcı Seçimi"_s;
    r.columns = {u"Kod"_s,  u"Isıtıcı"_s,         u"Kapasite"_s,
                 u"Adet"_s, u"Toplam Kapasite"_s, u"Maliyet"_s};
    r.sortItems = r.columns;
    r.sortItems[4] = u"Topam Kapasite"_s;
    r.numericColumns = {false, false, true, true, true, true};
    for (const HeaterCandidate &c : candidates) {
        const double total = c.count * c.capacity;
        r.rows << QStringList{c.code,
                              c.description,
                              num::formatFloat(u"#,##0"_s, c.capacity),
                              num::formatFloat(u"0"_s, c.count),
                              num::formatFloat(u"#,##0"_s, total),
                              moneyCell(c.cost)};
        r.sortValues << QVariantList{c.code, c.description, c.capacity, c.count, total, c.cost};
        appendBase(r, c);
    }
    // Key 5 sorts by total capacity, ascending.
    finishRequest(r, currentCode, 5);
    return r;
}

QList<int> sortedRows(const Selector::Request &request, int sortKey)
{
    QList<int> order(request.rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The sign of the key gives the direction and its size the 1-based column, so −3 sorts the
    // third column descending. Key 0 keeps the given order.
    const int column = std::abs(sortKey) - 1;
    if (column < 0)
        return order;
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    auto compare = [&](int a, int b) {
        const QVariant va = request.sortValues.value(a).value(column);
        const QVariant vb = request.sortValues.value(b).value(column);
        // Values are compared as numbers when either is a double, otherwise as text under Turkish
        // collation. The stable sort keeps tied rows in their given order.
        if (va.typeId() == QMetaType::Double || vb.typeId() == QMetaType::Double) {
            const double x = va.toDouble();
            const double y = vb.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return collator.compare(va.toString(), vb.toString());
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(a, b);
        return sortKey > 0 ? c < 0 : c > 0;
    });
    return order;
}

void sortRequest(Selector::Request &request, int sortKey)
{
    const QList<int> order = sortedRows(request, sortKey);
    // The rows are permuted into a copy. The other lists are moved only where both indexes exist,
    // so lists shorter than rows are not overrun.
    Selector::Request sorted = request;
    for (int i = 0; i < order.size(); ++i) {
        const int from = order.at(i);
        sorted.rows[i] = request.rows.at(from);
        if (from < request.codes.size() && i < sorted.codes.size())
            sorted.codes[i] = request.codes.at(from);
        if (from < request.groupIds.size() && i < sorted.groupIds.size())
            sorted.groupIds[i] = request.groupIds.at(from);
        if (from < request.sortValues.size() && i < sorted.sortValues.size())
            sorted.sortValues[i] = request.sortValues.at(from);
        // The current row follows its row to its new place.
        if (from == request.currentRow)
            sorted.currentRow = i;
    }
    sorted.sortKey = sortKey;
    request = sorted;
}

// --- The sized selectors -------------------------------------------------------------

std::optional<ChosenProduct> selectPump(const GroupCondition &condition, const PumpRequirement &req,
                                        bool exportPrices, const QString &currentCode)
{
    const QList<PumpCandidate> list = listPumps(condition, req, exportPrices);
    Selector::Request request = pumpRequest(list, req.flow, currentCode);
    // The system curve is handed to the selector as (flow, head) points.
    for (const CurvePoint &p : req.systemCurve)
        request.systemCurve.append(QPointF(p.flow, p.head));
    return runSelector(request, exportPrices, [&](int row) {
        const QString code = request.codes.at(row);
        const auto it = std::find_if(list.cbegin(), list.cend(),
                                     [&](const PumpCandidate &c) { return c.code == code; });
        // Pumps are matched by code alone because listPumps keeps one row per code. Filters and
        // heaters also match the group ID.
        return ChosenProduct{it->code, it->groupCode, it->flow, it->count};
    });
}

std::optional<ChosenProduct> selectFilter(const GroupCondition &condition,
                                          const FilterRequirement &req, bool exportPrices,
                                          const QString &currentCode)
{
    const QList<FilterCandidate> list = listFilters(condition, req, exportPrices);
    const Selector::Request request = filterRequest(list, currentCode);
    return runSelector(request, exportPrices, [&](int row) {
        const QString code = request.codes.at(row);
        const int group = request.groupIds.at(row);
        const auto it = std::find_if(list.cbegin(), list.cend(), [&](const FilterCandidate &c) {
            return c.code == code && c.groupId == group;
        });
        return ChosenProduct{it->code, it->groupCode, it->diameter, it->count};
    });
}

std::optional<ChosenProduct> selectHeater(const GroupCondition &condition,
                                          const HeaterRequirement &req, bool exportPrices,
                                          const QString &currentCode)
{
    const QList<HeaterCandidate> list = listHeaters(condition, req, exportPrices);
    const Selector::Request request = heaterRequest(list, currentCode);
    return runSelector(request, exportPrices, [&](int row) {
        const QString code = request.codes.at(row);
        const int group = request.groupIds.at(row);
        const auto it = std::find_if(list.cbegin(), list.cend(), [&](const HeaterCandidate &c) {
            return c.code == code && c.groupId == group;
        });
        return ChosenProduct{it->code, it->groupCode, it->capacity, it->count};
    });
}

// --- Writing a product into a slot -----------------------------------------------------

QString captionStylePrefix()
{
    // Every slot caption starts with this prefix.
    return u"Arial,10,clBlue,clWhite,clGray,b"_s + QChar(2);
}

QString fillSlotFromProduct(EquipmentSlot &slot, const CaptionStyle &style, bool exportPrices)
{
    const std::optional<CatalogueProduct> p = findProduct(slot.productCode);
    // A code that is no longer in the catalogue clears the slot's product and gives an empty
    // caption.
    if (!p) {
        slot.clearProduct();
        return QString();
    }
    slot.description = p->description;
    slot.unitPrice = p->priceFor(exportPrices);
    slot.weight = p->weight;
    slot.volume = p->volume;
    slot.unit = p->unit.left(10);
    slot.minimumQuantity = p->minimumQuantity;
    slot.vatRate = p->vat;
    // The parameter is overwritten only when takeParam1 is set. Otherwise a value already in the
    // slot, such as the pump's flow per pump, stays.
    if (style.takeParam1)
        slot.parameter = p->param1;

    QString caption = captionStylePrefix();
    if (style.countPrefix)
        // Written from the double: no count is too big for the caption.
        caption += QString::number(num::roundDecimals(slot.quantity, 0) + 0.0, 'f', 0) + u" "_s +
                   style.unitText + u" "_s;
    caption += normaliseUnits(p->description);
    if (style.suffix) {
        // Without a suffix text, param1 is formatted with "#.##".
        const QString text =
            style.suffixText.isEmpty() ? num::formatFloat(u"#.##"_s, p->param1) : style.suffixText;
        caption += u" ("_s + text + u" "_s + style.suffixUnit + u")"_s;
    }
    return caption;
}

QString fillSlotFromProduct(CalculationState &state, int slot, const CaptionStyle &style)
{
    // A slot outside the equipment list writes nothing and gives an empty caption.
    if (slot < 0 || slot >= state.equipment().size())
        return QString();
    EquipmentSlot record = state.equipment().at(slot);
    const QString caption = fillSlotFromProduct(record, style, usesExportPrices(state));
    state.setSlot(slot, record);
    // Only the fixed slots carry a caption in the state.
    if (slot < EquipmentSlot::kFixedSlotCount)
        state.setSlotCaption(slot, caption);
    return caption;
}

bool selectGeneral(CalculationState &state, const GeneralSelection &selection)
{
    const int slot = selection.slot;
    // Slot −1 stands for the free-item buffer. Any other slot has to exist.
    if (slot < -1 || slot >= state.equipment().size())
        return false;
    EquipmentSlot record = slot >= 0 ? state.equipment().at(slot) : EquipmentSlot();
    const QString previous = record.productCode;

    const QList<Candidate> list =
        listGeneral(state, selection.condition, selection.roleFilter, selection.valveDiameter);
    const Selector::Request request = generalRequest(list, selection.title, previous);
    const std::optional<ChosenProduct> chosen =
        runSelector(request, usesExportPrices(state), [&](int row) {
            const QString code = request.codes.at(row);
            const int group = request.groupIds.at(row);
            const auto it = std::find_if(list.cbegin(), list.cend(), [&](const Candidate &c) {
                return c.code == code && c.groupId == group;
            });
            // A general choice carries no technical value or count.
            return ChosenProduct{it->code, it->groupCode, 0, 0};
        });
    if (!chosen)
        return false;
    // The code is cut to 20 characters before it is compared with the previous one.
    record.productCode = chosen->code.left(20);
    record.groupCode = chosen->groupCode;
    bool changed = false;
    QString caption;
    // Picking the same product only writes back the slot with the new group code. Nothing is
    // refilled and false is returned.
    if (record.productCode != previous) {
        changed = true;
        state.markChanged(true);
        caption = fillSlotFromProduct(record, CaptionStyle{}, usesExportPrices(state));
        const bool haveBox =
            !selection.quantityBox.isEmpty() && state.hasBox(selection.quantityBox);
        // A found product with a quantity box at 0 gets a quantity of 1 in both the box and the
        // slot.
        if (record.isChosen() && haveBox && nearlyEqual(state.box(selection.quantityBox), 0)) {
            state.setBox(selection.quantityBox, 1);
            record.quantity = 1;
        }
        // When the product was not found, the slot is cleared and its quantity box set to 0.
        if (!record.isChosen()) {
            record.clearProduct();
            if (haveBox)
                state.setBox(selection.quantityBox, 0);
        }
    }
    if (slot < 0) {
        freeItemBuffer() = record;
    } else {
        state.setSlot(slot, record);
        if (changed && slot < EquipmentSlot::kFixedSlotCount)
            state.setSlotCaption(slot, caption);
    }
    // The report is rebuilt only when both refresh is asked for and the product changed.
    if (selection.refresh && changed)
        state.rebuildReport();
    return changed;
}

EquipmentSlot &freeItemBuffer()
{
    // One buffer is shared by every caller. Each free-item selection overwrites it.
    static EquipmentSlot buffer;
    return buffer;
}

bool usesExportPrices(const CalculationState &state)
{
    // Index 1 of cbIhracat selects export prices.
    return state.list(ListName::cbIhracat) == 1;
}

} // namespace pool
