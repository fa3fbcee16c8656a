#pragma once

#include "foundation/store/store.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Read access to the catalogue tables (GRUPLAR, URUNLER, URUNGRP, GRUPRSM) for
// the page builders and the search: plain rows read over the store's
// connection with bound values. The groups are read once per source object;
// products and group pictures are read when asked for. When the store's
// connection closes (an update replaced the files) the source closes too, and
// open() reads the tables afresh.
namespace catalogue
{

enum Language { Turkish = 0, English = 1 };

struct Group {
    int id = 0;
    int parentId = 0;
    QString code;
    QString name[2];        // TANIM, ETANIM
    QString picture;        // RESIM
    int layout = 0;         // YERLESIM
    QString description[2]; // ACIKLAMA, EACK
    QString notes[2];       // NOTLAR, ENOTLAR
    bool inTurkish = false; // TURK
    bool inEnglish = false; // ENG
};

struct Product {
    QString code;
    QString name[2];        // TANIM, ETANIM
    double price = 0;       // FIYAT
    double exportPrice = 0; // FIYATENG
    double package = 0;     // PAKET
    double weight = 0;      // AGIRLIK
    double volume = 0;      // HACIM
    QString description[2]; // ACIKLAMA, EACK
    QString picture;        // RESIM
    int layout = 0;         // YERLESIM
    QString unit[2];        // BIRIM, EBIRIM
};

// One GRUPRSM row.
struct GroupPicture {
    int subId = 0;
    QString name[2];        // TANIM, ETANIM
    QString picture;        // RESIM
    QString description[2]; // ACIKLAMA, EACK
};

} // namespace catalogue

// Rows move in memory as plain bytes when their lists grow.
Q_DECLARE_TYPEINFO(catalogue::Group, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(catalogue::Product, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(catalogue::GroupPicture, Q_RELOCATABLE_TYPE);

namespace catalogue
{

class CatalogueSource
{
public:
    explicit CatalogueSource(CatalogueStore &store);
    ~CatalogueSource();
    CatalogueSource(const CatalogueSource &) = delete;
    CatalogueSource &operator=(const CatalogueSource &) = delete;

    // Attaches the four table files; false with the engine error when one is
    // missing or damaged.
    bool open(StoreError *error = nullptr);
    bool isOpen() const { return m_open; }
    CatalogueStore &store() { return m_store; }

    // Every group in the order of the index "byParentKod" (PARENTID, KOD).
    const QList<Group> &groups();
    const Group *groupById(int id);
    // The first group with the code in KOD order; null when none.
    const Group *groupByCode(const QString &code);
    // Positions in groups() of the children of a group, in KOD order.
    const QList<int> &childrenOf(int parentId);
    // The Turkish names of the group and its parents from the top down,
    // joined by " / " ("Pompalar / Sirkülasyon Pompaları"). A parent that is
    // missing ends the climb; a circle of parents is followed once.
    QString groupPath(const Group &group);

    // The products linked to a group through URUNGRP, in link order. A link to
    // a product that no longer exists is skipped.
    QList<Product> productsOfGroup(int groupId);
    std::optional<Product> product(const QString &code);
    // The group ids of a product's URUNGRP rows, in GRUP order.
    QList<int> groupsOfProduct(const QString &code);
    // The GRUPRSM rows of a group in SUBID order.
    QList<GroupPicture> picturesOfGroup(int groupId);
    // productsOfGroup of every group at once, read in one pass, with what the
    // list of all products shows: the code, the prices and the name and
    // description in the language (the other fields are left empty).
    QHash<int, QList<Product>> productsByGroup(int language);

    // Holds one read transaction over a build, so that its many small reads
    // neither lock and unlock the files nor re-validate their caches each time.
    class ReadScope
    {
    public:
        explicit ReadScope(CatalogueSource &source);
        ~ReadScope();
        ReadScope(const ReadScope &) = delete;
        ReadScope &operator=(const ReadScope &) = delete;

    private:
        CatalogueSource &m_source;
        bool m_active = false;
    };

private:
    // Lets go of the statements, the attached files and the groups read, so
    // that the next use reads the tables as they are now.
    void forget();
    void loadGroups();
    void finishStatements();
    store::Statement &statement(std::unique_ptr<store::Statement> &slot, const char *sql);

    CatalogueStore &m_store;
    QMetaObject::Connection m_disconnecting;
    bool m_open = false;
    QList<const store::TableDef *> m_attached;
    bool m_groupsLoaded = false;
    QList<Group> m_groups;
    QHash<int, int> m_byId;
    QHash<QString, int> m_byCode;
    QHash<int, QList<int>> m_children;
    std::unique_ptr<store::Statement> m_productsOfGroup;
    std::unique_ptr<store::Statement> m_product;
    std::unique_ptr<store::Statement> m_groupsOfProduct;
    std::unique_ptr<store::Statement> m_pictures;
    std::unique_ptr<store::Statement> m_productsByGroup[2]; // by language
};

} // namespace catalogue
