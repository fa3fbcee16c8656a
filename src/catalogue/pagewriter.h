#pragma once

// Internal pieces shared by the catalogue page and search builders.

#include "catalogue/pages.h"

#include <QHash>
#include <QSet>

#include <initializer_list>

namespace catalogue
{

// Fills "%d" and "%s" in order with the given texts, in one pass (a value that
// itself contains "%s" is never filled again).
QString fillFormat(const QString &format, std::initializer_list<QString> values);

// Reports a build's progress and hides the bar when it goes out of scope.
class ProgressScope
{
public:
    explicit ProgressScope(const ProgressFn &fn);
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    void start(int maximum);
    void step();
    void setPosition(int position);

private:
    const ProgressFn &m_fn;
    int m_position = 0;
    int m_maximum = 0;
};

// Collects the lines of one page; remembers which picture files exist for
// the length of the build.
class PageWriter
{
public:
    PageWriter(CatalogueSource &source, const PageContext &ctx);

    CatalogueSource &source() { return m_source; }
    const PageContext &context() const { return m_ctx; }
    int language() const { return m_language; }
    QStringList &lines() { return m_lines; }

    // `imagePath` with the picture folder resolved once per page.
    QString picturePath(const QString &name) const;
    // The file when it exists (under any letter case), else empty.
    QString existingFile(const QString &path);
    // The picture's path when the name is set and the file exists, else empty.
    QString existingPicture(const QString &name);

    void head(const QString &title, const QString &styleSheet);
    void pictureBlocks(const Group &group, int classNumber, GroupEntry *mark);
    // The blocks at the end of an entry: its own when the next entry is not
    // deeper, its parent's when the next one is shallower.
    void closeEntry(QList<GroupEntry> &entries, qsizetype index);

private:
    void appendFragment(const QString &path, const QString &classNumber);
    void listPictureFolder();

    static constexpr int kLookupsBeforeListing = 16;

    CatalogueSource &m_source;
    const PageContext &m_ctx;
    int m_language;
    QString m_pictureFolder;
    QHash<QString, QString> m_existing;
    int m_lookups = 0; // pictures of the picture folder looked up one by one
    bool m_folderListed = false;
    QSet<QString> m_folderFiles;
    QHash<QString, QString> m_folderNames; // lower case -> stored spelling
    QStringList m_lines;
};

} // namespace catalogue
