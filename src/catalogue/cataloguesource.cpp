/*
 * Reads the catalogue tables over the store's connection after open() has attached their files,
 * and keeps the groups in memory with lookups by id, by code and by parent. Each product and
 * picture query is prepared once in its own slot and reset for each later call with new bound
 * values. A disconnect of the store, or the destructor, calls forget(), which drops the statements
 * before the files are released and clears the groups so they are read again. A ReadScope wraps a
 * build in one savepoint and resets every statement before releasing it.
 */
#include "catalogue/cataloguesource.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace catalogue
{

namespace
{

// The files open() attaches, in this order; forget() releases the ones that were attached.
const char *const kTables[] = {"GRUPLAR", "URUNLER", "URUNGRP", "GRUPRSM"};

// Column order that productFrom() reads by position; product() and productsOfGroup() both select
// it.
const char kProductColumns[] = "u.KOD, u.TANIM, u.ETANIM, u.FIYAT, u.FIYATENG, u.PAKET, "
                               "u.AGIRLIK, u.HACIM, u.ACIKLAMA, u.EACK, u.RESIM, u.YERLESIM, "
                               "u.BIRIM, u.EBIRIM";

// Indexes 0 to 13 follow kProductColumns one for one, so adding a column means changing both.
Product productFrom(const store::Statement &st)
{
    Product p;
    p.code = st.text(0);
    p.name[Turkish] = st.text(1);
    p.name[English] = st.text(2);
    p.price = st.real(3);
    p.exportPrice = st.real(4);
    p.package = st.real(5);
    p.weight = st.real(6);
    p.volume = st.real(7);
    p.description[Turkish] = st.text(8);
    p.description[English] = st.text(9);
    p.picture = st.text(10);
    p.layout = int(st.integer(11));
    p.unit[Turkish] = st.text(12);
    p.unit[English] = st.text(13);
    return p;
}

} // namespace

CatalogueSource::CatalogueSource(CatalogueStore &store) : m_store(store)
{
    // The source closes itself when the store's connection goes, so its statements never outlive
    // the attached files.
    m_disconnecting =
        QObject::connect(&m_store, &CatalogueStore::disconnecting, [this] { forget(); });
}

CatalogueSource::~CatalogueSource()
{
    // Disconnected first so the signal cannot call forget() on an object being destroyed.
    QObject::disconnect(m_disconnecting);
    forget();
}

void CatalogueSource::forget()
{
    // Statements go before the files they read are detached.
    m_productsOfGroup.reset();
    m_product.reset();
    m_groupsOfProduct.reset();
    m_pictures.reset();
    for (auto &slot : m_productsByGroup)
        slot.reset();
    // Only files this source attached are released, once each.
    for (const store::TableDef *def : std::as_const(m_attached))
        m_store.release(*def);
    m_attached.clear();
    m_open = false;
    m_groupsLoaded = false;
    m_groups.clear();
    m_byId.clear();
    m_byCode.clear();
    m_children.clear();
}

bool CatalogueSource::open(StoreError *error)
{
    // A second open() does nothing, so the files are never attached twice.
    if (m_open)
        return true;
    for (const char *name : kTables) {
        const store::TableDef *def = store::tableDef(QString::fromLatin1(name));
        StoreError e;
        // A missing table definition fails like a failed attach; the caller then gets a default
        // error.
        if (!def || !m_store.attach(*def, &e)) {
            if (error)
                *error = e;
            return false;
        }
        m_attached << def;
    }
    m_open = true;
    return true;
}

// The first call prepares the SQL; later calls reset it so new values can be bound and it can step
// again from the first row.
store::Statement &CatalogueSource::statement(std::unique_ptr<store::Statement> &slot,
                                             const char *sql)
{
    if (!slot)
        slot = std::make_unique<store::Statement>(m_store.db(), QString::fromLatin1(sql));
    else
        slot->reset();
    return *slot;
}

void CatalogueSource::loadGroups()
{
    // Marked loaded before the open check: a call on a closed source leaves the list empty, and
    // only forget() clears the mark.
    m_groupsLoaded = true;
    if (!m_open)
        return;
    store::Statement st(m_store.db(),
                        "SELECT rowid, ID, PARENTID, KOD, TANIM, ETANIM, RESIM, YERLESIM, "
                        "ACIKLAMA, EACK, NOTLAR, ENOTLAR, TURK, ENG FROM gruplar.GRUPLAR "
                        "ORDER BY PARENTID, KOD, rowid");
    // Lowest rowid seen so far for each code, so that among equal codes the row with the lowest
    // rowid is the one found by code.
    QHash<QString, qint64> codeRowId;
    while (st.next()) {
        Group g;
        const qint64 rowId = st.value(0).toLongLong();
        g.id = st.value(1).toInt();
        g.parentId = st.value(2).toInt();
        g.code = st.value(3).toString();
        g.name[Turkish] = st.value(4).toString();
        g.name[English] = st.value(5).toString();
        g.picture = st.value(6).toString();
        g.layout = st.value(7).toInt();
        g.description[Turkish] = st.value(8).toString();
        g.description[English] = st.value(9).toString();
        g.notes[Turkish] = st.value(10).toString();
        g.notes[English] = st.value(11).toString();
        g.inTurkish = st.value(12).toInt() != 0;
        g.inEnglish = st.value(13).toInt() != 0;
        const int index = int(m_groups.size());
        // A repeated ID replaces the earlier entry, so the last row read with that ID wins.
        m_byId.insert(g.id, index);
        auto it = codeRowId.find(g.code);
        if (it == codeRowId.end() || rowId < it.value()) {
            codeRowId.insert(g.code, rowId);
            m_byCode.insert(g.code, index);
        }
        // Rows arrive ordered by PARENTID, KOD, rowid, so each child list comes out in KOD order.
        m_children[g.parentId].append(index);
        m_groups.append(std::move(g));
    }
}

const QList<Group> &CatalogueSource::groups()
{
    if (!m_groupsLoaded)
        loadGroups();
    return m_groups;
}

const Group *CatalogueSource::groupById(int id)
{
    // Loads the groups on first use; the result is read through m_byId.
    groups();
    const auto it = m_byId.constFind(id);
    return it == m_byId.constEnd() ? nullptr : &m_groups.at(it.value());
}

const Group *CatalogueSource::groupByCode(const QString &code)
{
    groups();
    const auto it = m_byCode.constFind(code);
    return it == m_byCode.constEnd() ? nullptr : &m_groups.at(it.value());
}

QString CatalogueSource::groupPath(const Group &group)
{
    QStringList names;
    QSet<int> seen;
    // The climb stops at a parent id with no group or at a group already visited. Example: B (id
    // 2, parent 1) under A (id 1, parent 0) gives "A / B" when no group has id 0.
    for (const Group *g = &group; g && !seen.contains(g->id); g = groupById(g->parentId)) {
        seen.insert(g->id);
        names.prepend(g->name[0]);
    }
    return names.join(u" / "_s);
}

const QList<int> &CatalogueSource::childrenOf(int parentId)
{
    // Returned by reference for a parent without children, so the caller always gets a list.
    static const QList<int> none;
    groups();
    const auto it = m_children.constFind(parentId);
    return it == m_children.constEnd() ? none : it.value();
}

QList<Product> CatalogueSource::productsOfGroup(int groupId)
{
    QList<Product> out;
    if (!m_open)
        return out;
    // The inner join drops links whose product code is missing from URUNLER.
    static const QByteArray sql = QByteArray("SELECT ") + kProductColumns +
                                  " FROM urungrp.URUNGRP g JOIN urunler.URUNLER u ON u.KOD = "
                                  "g.URUN WHERE g.GRUP = ? ORDER BY g.rowid";
    store::Statement &st = statement(m_productsOfGroup, sql.constData());
    st.bind(1, groupId);
    while (st.next())
        out.append(productFrom(st));
    return out;
}

std::optional<Product> CatalogueSource::product(const QString &code)
{
    if (!m_open)
        return std::nullopt;
    static const QByteArray sql =
        QByteArray("SELECT ") + kProductColumns + " FROM urunler.URUNLER u WHERE u.KOD = ? LIMIT 1";
    store::Statement &st = statement(m_product, sql.constData());
    // Position 1 is the first placeholder; the same binding is used by each query here.
    st.bind(1, code);
    // LIMIT 1 in the SQL means only the first row with this code is read.
    if (!st.next())
        return std::nullopt;
    return productFrom(st);
}

QList<int> CatalogueSource::groupsOfProduct(const QString &code)
{
    QList<int> out;
    if (!m_open)
        return out;
    store::Statement &st = statement(
        m_groupsOfProduct, "SELECT GRUP FROM urungrp.URUNGRP WHERE URUN = ? ORDER BY GRUP, rowid");
    st.bind(1, code);
    while (st.next())
        out.append(st.value(0).toInt());
    return out;
}

QList<GroupPicture> CatalogueSource::picturesOfGroup(int groupId)
{
    QList<GroupPicture> out;
    if (!m_open)
        return out;
    store::Statement &st =
        statement(m_pictures, "SELECT SUBID, TANIM, ETANIM, RESIM, ACIKLAMA, EACK FROM "
                              "gruprsm.GRUPRSM WHERE ID = ? ORDER BY SUBID, rowid");
    st.bind(1, groupId);
    while (st.next()) {
        GroupPicture p;
        p.subId = st.value(0).toInt();
        p.name[Turkish] = st.value(1).toString();
        p.name[English] = st.value(2).toString();
        p.picture = st.value(3).toString();
        p.description[Turkish] = st.value(4).toString();
        p.description[English] = st.value(5).toString();
        out.append(std::move(p));
    }
    return out;
}

QHash<int, QList<Product>> CatalogueSource::productsByGroup(int language)
{
    QHash<int, QList<Product>> out;
    if (!m_open)
        return out;
    // Any value other than English reads Turkish; each language has its own statement slot because
    // the selected columns differ.
    const int lang = language == English ? English : Turkish;
    static const char *const sql[2] = {
        "SELECT u.KOD, u.TANIM, u.ACIKLAMA, u.FIYAT, u.FIYATENG, g.GRUP FROM urungrp.URUNGRP g "
        "JOIN urunler.URUNLER u ON u.KOD = g.URUN ORDER BY g.GRUP, g.rowid",
        "SELECT u.KOD, u.ETANIM, u.EACK, u.FIYAT, u.FIYATENG, g.GRUP FROM urungrp.URUNGRP g "
        "JOIN urunler.URUNLER u ON u.KOD = g.URUN ORDER BY g.GRUP, g.rowid",
    };
    store::Statement &st = statement(m_productsByGroup[lang], sql[lang]);
    QList<Product> *current = nullptr;
    int currentGroup = 0;
    // ORDER BY g.GRUP keeps each group's rows together, so the list pointer is looked up again
    // only when the group changes.
    while (st.next()) {
        const int group = int(st.integer(5));
        if (!current || group != currentGroup) {
            current = &out[group];
            currentGroup = group;
        }
        Product p;
        p.code = st.text(0);
        // Only the chosen language's name and description are filled; the other index stays empty.
        p.name[lang] = st.text(1);
        p.description[lang] = st.text(2);
        p.price = st.real(3);
        p.exportPrice = st.real(4);
        current->append(std::move(p));
    }
    return out;
}

void CatalogueSource::finishStatements()
{
    // Resets only statements already prepared, so none is left in the middle of its rows when the
    // savepoint ends.
    for (auto *slot : {&m_productsOfGroup, &m_product, &m_groupsOfProduct, &m_pictures,
                       &m_productsByGroup[0], &m_productsByGroup[1]})
        if (*slot)
            (*slot)->reset();
}

CatalogueSource::ReadScope::ReadScope(CatalogueSource &source) : m_source(source)
{
    // Without an open source no savepoint is started, and the destructor then does nothing.
    if (m_source.m_open)
        m_active = m_source.m_store.db().exec(u"SAVEPOINT catalogue_read"_s);
}

CatalogueSource::ReadScope::~ReadScope()
{
    if (!m_active)
        return;
    // Statements are reset before RELEASE so the read transaction can end.
    m_source.finishStatements();
    m_source.m_store.db().exec(u"RELEASE catalogue_read"_s);
}

} // namespace catalogue
