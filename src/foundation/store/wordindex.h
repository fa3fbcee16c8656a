#pragma once

#include <QString>

class CatalogueStore;

// The word index of the catalogue search: a file of its own in the data folder
// ("arama.idx") with one full-text table for the groups and one for the
// products, each keyed by the row id of its catalogue row, and the stamp of the
// two table files it was made from. It is made when the catalogue is made or
// updated (and otherwise while the program is idle after start), so that the
// first search of a session does not have to read the whole catalogue.
namespace store
{

// File name of the word index inside the data folder.
QString wordIndexFileName();

// The search text of the word index: Turkish lower case with the dotless i and
// the dotted I taken as plain "i".
QString searchFold(const QString &text);

// A digest of the group and product table files: the index is current while
// it holds the same stamp.
QString wordIndexSourceStamp(const QString &dataFolder);

// Whether the index file of the data folder exists and is current.
bool wordIndexIsCurrent(const QString &dataFolder);

// Makes the index file of the data folder current: a stale or missing index is
// built into a fresh file that then replaces the old one. False with a message
// when the tables cannot be read or the file cannot be written.
bool refreshWordIndex(const QString &dataFolder, QString *error = nullptr);

// Makes the index usable on the store's connection and returns the schema its
// tables are in: the data folder's file, refreshed first when stale, or, when
// that file cannot be written, an index built in the connection's temporary
// schema. Empty with a message on failure.
QString useWordIndex(CatalogueStore &store, QString *error = nullptr);

// The names of the two full-text tables.
inline constexpr char kGroupWordsTable[] = "catalogue_group_words";
inline constexpr char kProductWordsTable[] = "catalogue_product_words";

} // namespace store
