#pragma once

#include "foundation/store/schema.h"

#include <QList>
#include <QString>

#include <optional>

class CatalogueStore;

// Catalogue reads that the documents share: products as a line takes them,
// the group a product is listed under, and the group tree of GRUPLAR.
namespace catalogue
{

// One catalogue product as a line takes it.
struct CatalogueLine {
    QString code;            // KOD
    QString name;            // TANIM
    QString unit;            // BIRIM
    double price = 0;        // FIYAT
    double exportPrice = 0;  // FIYATENG
    double vatRate = 0;      // KDV
    double weight = 0;       // AGIRLIK
    double volume = 0;       // HACIM
    int minimumQuantity = 0; // MINMIKTAR
    double parameter = 0;    // PARAM1

    double priceFor(bool exportPrices) const { return exportPrices ? exportPrice : price; }
};

// Keeps the catalogue tables the lines read (URUNLER, URUNGRP, GRUPLAR)
// attached to the store's connection while alive.
class CatalogueTablesScope
{
public:
    explicit CatalogueTablesScope(CatalogueStore &store);
    ~CatalogueTablesScope();
    CatalogueTablesScope(const CatalogueTablesScope &) = delete;
    CatalogueTablesScope &operator=(const CatalogueTablesScope &) = delete;

private:
    CatalogueStore &m_store;
    QList<const store::TableDef *> m_attached;
};

// Reads one product of the catalogue store; none when the code is not there.
std::optional<CatalogueLine> catalogueLine(CatalogueStore &store, const QString &code);
// Every product of the catalogue, by code or by name (the product lists).
QList<CatalogueLine> catalogueLines(CatalogueStore &store, bool byCode);
// The group code a product is listed under: the first linked group (URUNGRP
// in table order) whose KOD does not begin with `economyPrefix`; else the
// group of the first link; empty without links.
QString productGroupCode(CatalogueStore &store, const QString &code, const QString &economyPrefix);

// A row of GRUPLAR.
struct CatalogueGroup {
    int id = 0;
    int parentId = 0;
    QString code;    // KOD
    QString caption; // TANIM
};
// Every row of GRUPLAR in table order.
QList<CatalogueGroup> catalogueGroups(CatalogueStore &store);

// A node of the group tree of GRUPLAR, in tree order.
struct GroupNode {
    int id = 0;
    QString code;
    QString caption;
    int depth = 0;
    int parent = -1; // index of the parent node, -1 at the top
    bool hasChildren = false;
};
// The tree of the groups: each under its parent (a missing parent, 0 or the
// group itself puts it at the top; a circle of parents is cut where it is
// met), brothers ordered by KOD without case (equal codes keep their order),
// listed depth-first.
QList<GroupNode> groupTreeOf(const QList<CatalogueGroup> &groups);
// The first node, in tree order, whose caption begins with the typed text,
// both upper-cased (Turkish); -1 for an empty text or no match.
int findGroupNode(const QList<GroupNode> &nodes, const QString &typed);

} // namespace catalogue
