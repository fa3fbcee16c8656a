#pragma once

#include "catalogue/pages.h"

#include <QString>
#include <QStringList>

#include <functional>

// The catalogue search: a word search over the names and descriptions of the
// groups and the names, descriptions and codes of the products, shown as a
// page of links.
namespace catalogue
{

// The most recent searches kept in the search field's drop-down list.
constexpr int kSearchHistorySize = 20;

// The words to search for in the search field's text (trimmed), put first in
// the drop-down items (the oldest beyond 20 is dropped). Empty text gives
// empty words and leaves the items alone.
QString startSearch(QStringList &dropDownItems, const QString &text);

struct SearchResult {
    int count = 0;
    QStringList lines; // the results page; empty when the query failed
    QString error;     // the engine's message when the query failed
};

// Searches the words: a row matches when every word occurs in one of its
// fields (a word ending in "*" matches as a prefix). Groups come first, then
// products, each by name. `info` gets the status texts.
SearchResult runSearch(CatalogueSource &source, const PageContext &ctx, const QString &words,
                       const std::function<void(const QString &)> &info = {});

// The search text of the word index: Turkish lower case with the dotless i
// and the dotted I taken as plain "i".
QString searchFold(const QString &text);

} // namespace catalogue
