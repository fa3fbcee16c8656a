#pragma once

#include "catalogue/cataloguesource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

using namespace Qt::StringLiterals;

// The generated catalogue pages: a group with everything below it, all groups
// and products, one product. Pages are lists of HTML lines.
namespace catalogue
{

// Progress of a long build: position, maximum and whether the bar is shown.
// Every builder starts at 0 with the bar shown, steps once per group and hides
// the bar at the end (also when it stops early).
using ProgressFn = std::function<void(int position, int maximum, bool visible)>;

// What a page is built for.
struct PageContext {
    QString dataFolder; // ends in "/"
    int language = Turkish;
    bool exportPrices = false;
    ProgressFn progress;
};

// Captions of the HTML window for the pages it shows.
inline const QString kGroupPageCaption = u"Ürün Grubu"_s;
inline const QString kProductPageCaption = u"Ürün Bilgileri"_s;

// One group in a page's group list.
struct GroupEntry {
    int id = 0;
    int level = 0; // depth below the first group of the walk
    QString code;
    int parentId = 0;
    bool visited = false;
    QString name; // TANIM
    bool blocksDone = false;
    bool inTurkish = false;
    bool inEnglish = false;
};

struct GroupList {
    QList<GroupEntry> entries;
    int deepestLevel = 0;
};

// The page lines of the main viewer, filled by the group and all-products
// pages shown there.
QStringList &pageText();

// The group and its subtree (for 0: every top group with its subtree), depth
// first, siblings in code order. An unknown group gives an empty list.
GroupList collectSubtree(CatalogueSource &source, int groupId);
// Keeps the groups shown in the language (TURK/ENG); a dropped group takes
// the groups that follow it with longer codes (its subtree) along.
GroupList filterByLanguage(const GroupList &list, int language);

// Path of a stored picture name: a relative name lives in the picture folder
// "../DATARSM/" beside the data folder; a full path is kept as it is.
QString imagePath(const QString &dataFolder, const QString &name);
// The picture folder beside the data folder under the given spelling
// ("DATARSM", "datarsm"), resolved without regard to case when the exact
// spelling does not exist; ends in "/".
QString pictureFolder(const QString &dataFolder, const QString &spelling);
// The path with "_eng" before its extension.
QString englishVariant(const QString &path);

// The product's price cell text: FIYATENG for export prices or English, else
// FIYAT; a zero price asks ("Ask" / "Sorunuz").
QString priceText(const Product &product, int language, bool exportPrices, bool euroSign);
// The formatted value, "&nbsp;" for an exact zero.
QString numberCell(const QString &pattern, double value);

// The picture blocks of a group (GRUPRSM rows and notes) with class number
// `classNumber`; with an entry, only once per entry (the entry is marked).
QStringList pictureBlocks(CatalogueSource &source, const PageContext &ctx, const Group &group,
                          int classNumber, GroupEntry *mark);

QStringList buildGroupPage(CatalogueSource &source, const PageContext &ctx, int groupId);
QStringList buildAllProductsPage(CatalogueSource &source, const PageContext &ctx);
// Empty when the product does not exist or none of its groups is shown in
// the language.
QStringList buildProductPage(CatalogueSource &source, const PageContext &ctx,
                             const QString &productCode);

// The page's character set for the language.
QString pageCharset(int language);

} // namespace catalogue
