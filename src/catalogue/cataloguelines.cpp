/*
 * Reads products and groups from the catalogue store and builds the group tree. Each query first
 * opens a CatalogueTablesScope, which attaches the product, product-group and group tables for the
 * length of the call and releases them afterwards. Product rows are read through one shared column
 * list into CatalogueLine values. groupTreeOf turns the flat group rows into a depth-first node
 * list with parent indexes, and findGroupNode searches that list by caption prefix.
 */
#include "catalogue/cataloguelines.h"

#include "foundation/store/sqlitedb.h"
#include "foundation/store/store.h"
#include "foundation/text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace catalogue
{

CatalogueTablesScope::CatalogueTablesScope(CatalogueStore &store) : m_store(store)
{
    for (const QString &name : {u"URUNLER"_s, u"URUNGRP"_s, u"GRUPLAR"_s}) {
        const store::TableDef *def = store::tableDef(name);
        StoreError e;
        // A table that fails to attach is left out of m_attached, so the destructor releases only
        // what was attached; the error itself is ignored.
        if (def && m_store.attach(*def, &e))
            m_attached.append(def);
    }
}

CatalogueTablesScope::~CatalogueTablesScope()
{
    for (const store::TableDef *def : m_attached)
        m_store.release(*def);
}

namespace
{

const QString kCatalogueLineColumns = u"SELECT KOD, TANIM, BIRIM, FIYAT, FIYATENG, KDV, AGIRLIK, "
                                      "HACIM, MINMIKTAR, PARAM1 FROM urunler.URUNLER "_s;

// The row of a statement over kCatalogueLineColumns.
CatalogueLine catalogueLineOfRow(store::Statement &st)
{
    CatalogueLine l;
    l.code = st.text(0);
    l.name = st.text(1);
    l.unit = st.text(2);
    l.price = st.real(3);
    l.exportPrice = st.real(4);
    l.vatRate = st.real(5);
    l.weight = st.real(6);
    l.volume = st.real(7);
    l.minimumQuantity = int(st.integer(8));
    l.parameter = st.real(9);
    return l;
}

} // namespace

std::optional<CatalogueLine> catalogueLine(CatalogueStore &store, const QString &code)
{
    const CatalogueTablesScope tables(store);
    // LIMIT 1 keeps only the first row when a code appears more than once.
    store::Statement st(store.db(), kCatalogueLineColumns + u"WHERE KOD = ? LIMIT 1"_s);
    st.bind(1, code);
    if (!st.next())
        return std::nullopt;
    return catalogueLineOfRow(st);
}

QList<CatalogueLine> catalogueLines(CatalogueStore &store, bool byCode)
{
    const CatalogueTablesScope tables(store);
    store::Statement st(store.db(),
                        kCatalogueLineColumns + (byCode ? u"ORDER BY KOD"_s : u"ORDER BY TANIM"_s));
    QList<CatalogueLine> lines;
    while (st.next())
        lines.append(catalogueLineOfRow(st));
    return lines;
}

// Returns the first group, in row order, whose code does not start with economyPrefix; if every
// group does, it returns the first group, and if the product has no group, an empty string. E.g.
// with prefix E and groups E1 then A2, A2 is returned; with only E1, E1 is returned.
QString productGroupCode(CatalogueStore &store, const QString &code, const QString &economyPrefix)
{
    const CatalogueTablesScope tables(store);
    store::Statement st(store.db(), u"SELECT g.KOD FROM urungrp.URUNGRP u JOIN gruplar.GRUPLAR g "
                                    "ON g.ID = u.GRUP WHERE u.URUN = ? ORDER BY u.rowid"_s);
    st.bind(1, code);
    QString first;
    bool any = false;
    while (st.next()) {
        const QString kod = st.text(0);
        if (!any) {
            first = kod;
            any = true;
        }
        if (economyPrefix.isEmpty() || !kod.startsWith(economyPrefix))
            return kod;
    }
    return first;
}

QList<CatalogueGroup> catalogueGroups(CatalogueStore &store)
{
    const CatalogueTablesScope tables(store);
    store::Statement st(store.db(),
                        u"SELECT ID, PARENTID, KOD, TANIM FROM gruplar.GRUPLAR ORDER BY rowid"_s);
    QList<CatalogueGroup> groups;
    while (st.next())
        groups.append({int(st.integer(0)), int(st.integer(1)), st.text(2), st.text(3)});
    return groups;
}

QList<GroupNode> groupTreeOf(const QList<CatalogueGroup> &groups)
{
    QHash<int, qsizetype> byId;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!byId.contains(groups.at(i).id))
            byId.insert(groups.at(i).id, i);
    }
    // Children of each group (by row), and the top rows.
    QHash<qsizetype, QList<qsizetype>> children;
    QList<qsizetype> tops;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const CatalogueGroup &g = groups.at(i);
        const auto parent = byId.constFind(g.parentId);
        // A row is a top when its parent is 0, when no row has its parent id, or when it is its
        // own parent; with duplicate ids, byId keeps the first row.
        if (g.parentId == 0 || parent == byId.cend() || *parent == i)
            tops.append(i);
        else
            children[*parent].append(i);
    }
    const auto byCode = [&groups](qsizetype a, qsizetype b) {
        return groups.at(a).code.compare(groups.at(b).code, Qt::CaseInsensitive) < 0;
    };
    QList<GroupNode> nodes;
    QSet<qsizetype> placed;
    // Nodes are appended depth-first, so a node's children follow it and its parent index is
    // always smaller; placed stops any row from being walked twice.
    const std::function<void(qsizetype, int, int)> walk = [&](qsizetype row, int depth,
                                                              int parent) {
        if (placed.contains(row))
            return;
        placed.insert(row);
        const CatalogueGroup &g = groups.at(row);
        const int index = int(nodes.size());
        nodes.append({g.id, g.code, g.caption, depth, parent, false});
        QList<qsizetype> kids = children.value(row);
        std::stable_sort(kids.begin(), kids.end(), byCode);
        for (qsizetype k : kids) {
            if (placed.contains(k))
                continue;
            // hasChildren is set only for children actually placed under this node.
            nodes[index].hasChildren = true;
            walk(k, depth + 1, index);
        }
    };
    std::stable_sort(tops.begin(), tops.end(), byCode);
    for (qsizetype t : tops)
        walk(t, 0, -1);
    // Groups whose parents go round in a circle hang from nothing: they join
    // the top level where the circle is entered.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!placed.contains(i))
            walk(i, 0, -1);
    }
    return nodes;
}

int findGroupNode(const QList<GroupNode> &nodes, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    // The first node in tree order whose uppercased caption starts with the uppercased text wins;
    // -1 means no match or nothing typed.
    const QString wanted = toTurkishUpper(typed);
    for (int i = 0; i < nodes.size(); ++i) {
        if (toTurkishUpper(nodes.at(i).caption).startsWith(wanted))
            return i;
    }
    return -1;
}

} // namespace catalogue
