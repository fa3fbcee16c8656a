/*
 * Builds the catalogue's HTML pages as lists of lines: a group page with its subtree, a page of
 * all products by group, and a product page. Each builder holds a CatalogueSource::ReadScope and a
 * ProgressScope for the whole build, turns the group tree into an ordered entry list with
 * collectSubtree and filterByLanguage, and writes through one PageWriter. The writer resolves
 * picture names against the DATARSM folder beside the data folder and caches every file lookup for
 * the page. The picture blocks of a group are written by closeEntry once the entries below it are
 * done, so they follow the group's subtree.
 */
#include "catalogue/pages.h"

#include "catalogue/pagewriter.h"
#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/text.h"
#include "platform/pathcase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <cmath>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace catalogue
{

// One list shared by every caller, created on the first call; changes made through the returned
// reference are seen by all later callers.
QStringList &pageText()
{
    static QStringList lines;
    return lines;
}

QString pageCharset(int language)
{
    // English pages declare ISO-8859-1; every other language value gets windows-1254.
    return language == English ? u"iso-8859-1"_s : u"windows-1254"_s;
}

// Whether a text holds nothing but white space (without building a trimmed copy).
static bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

QString fillFormat(const QString &format, std::initializer_list<QString> values)
{
    // The reserve is an upper bound, since each substitution drops the two placeholder characters.
    // Example: fillFormat("<p class=\"p%d\">%s</p>", {"2", "Hi"}) gives "<p class=\"p2\">Hi</p>";
    // %d and %s both insert the value text unchanged.
    qsizetype size = format.size();
    for (const QString &v : values)
        size += v.size();
    QString out;
    out.reserve(size);
    auto next = values.begin();
    const qsizetype n = format.size();
    qsizetype from = 0; // start of the format text not yet copied
    // Scanning stops once the values run out: later placeholders stay in the text as written, and
    // values beyond the last placeholder are ignored.
    for (qsizetype i = 0; i + 1 < n && next != values.end(); ++i) {
        const QChar ch = format.at(i);
        const QChar kind = format.at(i + 1);
        if (ch == QLatin1Char('%') && (kind == QLatin1Char('d') || kind == QLatin1Char('s'))) {
            out.append(format.constData() + from, i - from);
            out += *next++;
            from = i + 2;
            // Skips the placeholder letter, so adjacent placeholders such as "%s%s" both match.
            ++i;
        }
    }
    // Copies the rest of the format after the last substitution, or the whole format when nothing
    // matched.
    out.append(format.constData() + from, n - from);
    return out;
}

// ---------------------------------------------------------------------------
// Group lists

GroupList collectSubtree(CatalogueSource &source, int groupId)
{
    // Lists groupId and everything below it, or every top-level group with its subtree for 0, in
    // pre-order: each group followed by its descendants, with level 0 at the starting groups.
    // Example: R with children A and B, A with child A1, gives R(0), A(1), A1(2), B(1). An unknown
    // nonzero groupId gives an empty list.
    GroupList out;
    QList<GroupEntry> &list = out.entries;
    QSet<int> present; // a group is listed once even when the stored tree has a cycle
    // Entries always carry the Turkish name, whatever language the page uses.
    auto entryOf = [](const Group &g, int level) {
        GroupEntry e;
        e.id = g.id;
        e.level = level;
        e.code = g.code;
        e.parentId = g.parentId;
        e.name = g.name[Turkish];
        e.inTurkish = g.inTurkish;
        e.inEnglish = g.inEnglish;
        return e;
    };
    const QList<Group> &groups = source.groups();
    if (groupId != 0) {
        const Group *g = source.groupById(groupId);
        if (!g)
            return out;
        list.append(entryOf(*g, 0));
        present.insert(g->id);
    } else {
        for (int index : source.childrenOf(0)) {
            if (present.contains(groups.at(index).id))
                continue;
            list.append(entryOf(groups.at(index), 0));
            present.insert(groups.at(index).id);
        }
    }
    // Each pass takes the first unvisited entry and inserts its children right behind it, so the
    // next unvisited entry is its first child and the walk goes depth-first.
    qsizetype firstUnvisited = 0;
    for (;;) {
        while (firstUnvisited < list.size() && list.at(firstUnvisited).visited)
            ++firstUnvisited;
        if (firstUnvisited >= list.size())
            break;
        GroupEntry &current = list[firstUnvisited];
        current.visited = true;
        const int parentId = current.id;
        const int level = current.level + 1;
        for (int index : source.childrenOf(parentId)) {
            const Group &child = groups.at(index);
            // A child already listed, through a cycle or a second parent, keeps its first place
            // and is not walked again.
            if (present.contains(child.id))
                continue;
            present.insert(child.id);
            // After the last sibling or the parent, looking from the end.
            qsizetype at = list.size();
            // Trace: with R, A, B listed and A being processed, no entry has parent A yet, so the
            // search from the end stops at A itself and A1 goes right after it; a second child of
            // A then lands after A1.
            for (qsizetype j = list.size() - 1; j >= 0; --j) {
                if (list.at(j).parentId == child.parentId || list.at(j).id == child.parentId) {
                    at = j + 1;
                    break;
                }
            }
            list.insert(at, entryOf(child, level));
        }
        // Insertions land after the processed entry, and every entry before it
        // is visited: the scan for the next one goes on from here.
    }
    // deepestLevel is the largest level listed; buildGroupPage derives its table class from it.
    for (const GroupEntry &e : std::as_const(list))
        out.deepestLevel = std::max(out.deepestLevel, e.level);
    return out;
}

GroupList filterByLanguage(const GroupList &list, int language)
{
    // Keeps the entries shown in the language and recomputes deepestLevel over them. A hidden
    // entry also drops the run right after it whose codes are longer than its own: with codes 01
    // (hidden), 0101, 0102, 02 only 02 is kept. Only code lengths are compared, not prefixes.
    GroupList out;
    const QList<GroupEntry> &in = list.entries;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const GroupEntry &e = in.at(i);
        const bool shown = language == English ? e.inEnglish : e.inTurkish;
        if (shown) {
            out.entries.append(e);
            out.deepestLevel = std::max(out.deepestLevel, e.level);
            continue;
        }
        while (i + 1 < in.size() && in.at(i + 1).code.size() > e.code.size())
            ++i;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Pictures and cells

QString pictureFolder(const QString &dataFolder, const QString &spelling)
{
    // Looks for the folder spelling beside the data folder, first as written and then by a
    // case-insensitive match among the parent's folders; when neither exists the exact path is
    // returned anyway. The result always ends with a slash and keeps its "../".
    QString base = dataFolder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString exact = base + u"../"_s + spelling + QLatin1Char('/');
    if (QFileInfo(exact).isDir())
        return exact;
    const QDir parent(base + u".."_s);
    const QStringList entries = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        if (e.compare(spelling, Qt::CaseInsensitive) == 0)
            return base + u"../"_s + e + QLatin1Char('/');
    }
    return exact;
}

namespace
{

bool isFullPath(const QString &name)
{
    // Names of zero or one character count as full and reach the callers' result unchanged, as do
    // names with a drive colon, a leading "\\\\" or a leading slash.
    return name.size() <= 1 || name.at(1) == QLatin1Char(':') ||
           name.startsWith(u"\\\\"_s) || name.startsWith(QLatin1Char('/'));
}

QString relativeName(const QString &name)
{
    QString n = name;
    // Example: "sub\\a.jpg" becomes "sub/a.jpg" before it is appended to the picture folder.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

} // namespace

QString imagePath(const QString &dataFolder, const QString &name)
{
    // Same resolution as PageWriter::picturePath, but the picture folder is searched again on
    // every call.
    const QString n = name.trimmed();
    if (isFullPath(n))
        return n;
    return pictureFolder(dataFolder, u"DATARSM"_s) + relativeName(n);
}

QString englishVariant(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Inserts "_eng" before the extension of the last path segment: "p/a.jpg" gives "p/a_eng.jpg".
    // With no dot after the last slash, or a dot that starts the file name, it is appended:
    // "p.d/a" gives "p.d/a_eng", "p/.x" gives "p/.x_eng".
    if (dot <= slash + 1)
        return path + u"_eng"_s;
    return path.left(dot) + u"_eng"_s + path.mid(dot);
}

QString priceText(const Product &product, int language, bool exportPrices, bool euroSign)
{
    // English pages always show the export price, whatever exportPrices says.
    const bool export_ = exportPrices || language == English;
    const double value = export_ ? product.exportPrice : product.price;
    // A price within a millionth of zero counts as unset and shows the word Ask or Sorunuz instead
    // of a number.
    if (std::abs(value) < 0.000001)
        return export_ ? u"Ask"_s : u"Sorunuz"_s;
    QString text = num::formatFloat(u"#,##0.00"_s, value);
    if (euroSign)
        text += u"&nbsp;€"_s;
    return text;
}

QString numberCell(const QString &pattern, double value)
{
    // A zero value gives a non-breaking space so the table cell is not left empty.
    if (value == 0)
        return u"&nbsp;"_s;
    return num::formatFloat(pattern, value);
}

// ---------------------------------------------------------------------------
// Page writer

PageWriter::PageWriter(CatalogueSource &source, const PageContext &ctx)
    : m_source(source), m_ctx(ctx), m_language(ctx.language == English ? English : Turkish)
{
    // The language is narrowed to English or Turkish, any other value giving Turkish; the picture
    // folder is resolved once here and reused by picturePath and existingFile.
    m_pictureFolder = pictureFolder(ctx.dataFolder, u"DATARSM"_s);
}

QString PageWriter::picturePath(const QString &name) const
{
    const QString n = name.trimmed();
    if (isFullPath(n))
        return n;
    return m_pictureFolder + relativeName(n);
}

QString PageWriter::existingFile(const QString &path)
{
    // Every answer is cached per writer, an empty one for a missing file included, so each path
    // reaches the file system at most once per page.
    const auto it = m_existing.constFind(path);
    if (it != m_existing.constEnd())
        return it.value();
    QString found;
    // Only names directly in the picture folder, with no further slash, can use the folder
    // listing; pictures in subfolders take the branches below.
    const bool inPictureFolder = path.startsWith(m_pictureFolder) &&
                                 !QStringView(path).mid(m_pictureFolder.size()).contains(u'/');
    if (inPictureFolder) {
        // A page that looks up many pictures lists the picture folder once
        // and answers from the list; a few lookups ask the file system one by
        // one, and list the folder only for a name in another letter case.
        if (!m_folderListed && ++m_lookups <= kLookupsBeforeListing && QFileInfo(path).isFile()) {
            found = path;
        } else {
            // Reached once the direct checks are used up or one of them fails; the exact name is
            // tried before the lower-case match.
            listPictureFolder();
            const QString name = path.mid(m_pictureFolder.size());
            const QString stored =
                m_folderFiles.contains(name) ? name : m_folderNames.value(name.toLower());
            if (!stored.isEmpty())
                found = m_pictureFolder + stored;
        }
    } else if (QFileInfo(path).isFile()) {
        found = path;
    } else {
        // A missing path is retried as resolvePathCase returns it, and that spelling is cached for
        // the requested path.
        const QString resolved = resolvePathCase(path);
        if (QFileInfo(resolved).isFile())
            found = resolved;
    }
    m_existing.insert(path, found);
    return found;
}

void PageWriter::listPictureFolder()
{
    // Runs at most once per writer. With two names that differ only in case, m_folderNames keeps
    // the one listed last, while m_folderFiles holds both for exact matches.
    if (m_folderListed)
        return;
    m_folderListed = true;
    const QStringList names = QDir(m_pictureFolder).entryList(QDir::Files);
    for (const QString &name : names) {
        m_folderFiles.insert(name);
        m_folderNames.insert(name.toLower(), name);
    }
}

QString PageWriter::existingPicture(const QString &name)
{
    // A blank name gives an empty string without any lookup; otherwise the result is the existing
    // file or empty.
    if (isBlank(name))
        return QString();
    return existingFile(picturePath(name));
}

void PageWriter::head(const QString &title, const QString &styleSheet)
{
    // The title is written as a whole line, so callers pass it with its <title> tags; the style
    // sheet name is appended to the data folder with nothing between them.
    m_lines << u"<HTML>"_s << u"<HEAD>"_s << title
            << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset="_s +
                   pageCharset(m_language) + u"\">"_s
            << u"<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\""_s +
                   m_ctx.dataFolder + styleSheet + u"\">"_s
            << u"</HEAD>"_s << u"<BODY>"_s;
}

void PageWriter::pictureBlocks(const Group &group, int classNumber, GroupEntry *mark)
{
    // With a mark, a group's blocks are written at most once per entry; the mark is set before the
    // rows are read, so a group without rows also counts as done. Without a mark they are written
    // on every call.
    if (mark) {
        if (mark->blocksDone)
            return;
        mark->blocksDone = true;
    }
    const QList<GroupPicture> rows = m_source.picturesOfGroup(group.id);
    // A group without picture rows writes nothing, not even its notes.
    if (rows.isEmpty())
        return;
    // classNumber names the CSS class pN of every paragraph in the block.
    const QString p = QString::number(classNumber);
    m_lines << u"<BR><BR>"_s;
    for (const GroupPicture &row : rows) {
        if (!isBlank(row.picture)) {
            QString path = picturePath(row.picture);
            const QString ext = QFileInfo(path).suffix().toUpper();
            // A picture named .htm or .html is an HTML fragment copied into the page, and its
            // caption is not centred; any other picture becomes an img tag.
            const bool fragment = ext == u"HTM"_s || ext == u"HTML"_s;
            const QString name = row.name[m_language];
            // A caption is written only for rows that have a picture.
            if (!name.isEmpty()) {
                m_lines << fillFormat(
                    fragment
                        ? u"<p class=\"p%d\"><b>%s</b></p><br>"_s
                        : u"<p class=\"p%d\" ALIGN=\"center\"><b>%s</b></p><br>"_s,
                    {p, htmlName(name)});
            }
            // English pages prefer the "_eng" file when it exists; the path given to the img tag
            // is not itself checked for existence.
            if (m_language == English) {
                const QString eng = existingFile(englishVariant(path));
                if (!eng.isEmpty())
                    path = eng;
            }
            if (fragment) {
                appendFragment(path, p);
            } else {
                m_lines << fillFormat(u"<p class=\"p%d\" ALIGN=\"center\"><img "
                                      u"src=\"%s\" border=\"0\" alt=\"\"><br></p>"_s,
                                      {p, path});
            }
        }
        // The description is written even for a row without a picture.
        const QString description = row.description[m_language];
        if (!isBlank(description)) {
            m_lines << fillFormat(u"<p class=\"p%d\" ALIGN=\"center\">%s</p><br>"_s,
                                  {p, htmlText(description)});
        }
    }
    const QString notes = group.notes[m_language];
    if (!isBlank(notes)) {
        const QString label =
            m_language == English ? u"Note : "_s : u"Not : "_s;
        m_lines << fillFormat(u"<p class=\"p%d\"><b>"_s + label +
                                  u"</b><br>%s</p>"_s,
                              {p, htmlText(notes)});
    }
    m_lines << u"<BR><BR>"_s;
}

void PageWriter::appendFragment(const QString &path, const QString &classNumber)
{
    // A fragment that cannot be read is left out.
    const QString file = existingFile(path);
    if (file.isEmpty())
        return;
    const std::optional<QString> text = cp1254::readFile(file);
    if (!text)
        return;
    // The lines keep their "\r": the fragment is written out as it was read.
    QStringList lines = text->split(QLatin1Char('\n'));
    // Dropping the empty piece after a final newline keeps it from adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString tableClass = u"class=\"Table"_s + classNumber + QLatin1Char('"');
    const QString paragraphClass = u"class=\"p"_s + classNumber + QLatin1Char('"');
    // [RPATH] becomes the picture folder found with the spelling "datarsm"; the case-insensitive
    // search in pictureFolder finds the same folder as "DATARSM" when only the letter case
    // differs.
    const QString rpath = pictureFolder(m_ctx.dataFolder, u"datarsm"_s);
    for (QString line : std::as_const(lines)) {
        // A trailing carriage return is cut from each line before the placeholders are replaced.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Fragments mark their tables with tc="x" and their paragraphs with pc="x"; these become
        // class="TableN" and class="pN" for the block's class number.
        line.replace(u"tc=\"x\""_s, tableClass);
        line.replace(u"pc=\"x\""_s, paragraphClass);
        line.replace(u"[RPATH]"_s, rpath);
        m_lines << line;
    }
}

void PageWriter::closeEntry(QList<GroupEntry> &entries, qsizetype i)
{
    // Called for each entry right after its content, in list order. A leaf (last, or followed by
    // an entry at its own level or higher) writes its own blocks; an entry followed by a higher
    // level, or the last one, then writes its direct parent's blocks if still pending. Example
    // with levels R0, A1, A1a2, B1: A1a writes its blocks and A's; B writes its own and R's, so
    // each group's pictures follow its subtree.
    GroupEntry &e = entries[i];
    const bool last = i + 1 == entries.size();
    if (last || entries.at(i + 1).level <= e.level) {
        if (const Group *g = m_source.groupById(e.id))
            pictureBlocks(*g, e.level + 1, &e);
    }
    // Only the direct parent is handled here, even when the next entry climbs more than one level.
    if (!(last || entries.at(i + 1).level < e.level))
        return;
    // The first entry's parent is not in the list: its blocks go out at class 1 with no mark, so
    // nothing records that they were written.
    if (i == 0) {
        // The parent lies outside the list; without one the group itself
        // stands in for it.
        const Group *g = m_source.groupById(e.parentId);
        if (!g)
            g = m_source.groupById(e.id);
        if (g)
            pictureBlocks(*g, 1, nullptr);
        return;
    }
    // The parent is the nearest earlier entry whose id is the entry's parentId.
    for (qsizetype j = i - 1; j >= 0; --j) {
        GroupEntry &parent = entries[j];
        if (parent.id != e.parentId)
            continue;
        if (!parent.blocksDone) {
            if (const Group *g = m_source.groupById(parent.id))
                pictureBlocks(*g, parent.level + 1, &parent);
        }
        break;
    }
}

// ---------------------------------------------------------------------------
// Progress

ProgressScope::ProgressScope(const ProgressFn &fn) : m_fn(fn)
{
}

ProgressScope::~ProgressScope()
{
    // The final call passes false, so the progress function learns that the build ended on every
    // return of a builder, early ones included.
    if (m_fn)
        m_fn(m_position, m_maximum, false);
}

void ProgressScope::start(int maximum)
{
    // Reports position 0 of maximum with true; step and setPosition report each new position the
    // same way.
    m_maximum = maximum;
    m_position = 0;
    if (m_fn)
        m_fn(0, maximum, true);
}

void ProgressScope::step()
{
    setPosition(m_position + 1);
}

void ProgressScope::setPosition(int position)
{
    m_position = position;
    if (m_fn)
        m_fn(m_position, m_maximum, true);
}

// ---------------------------------------------------------------------------
// Builders

QStringList pictureBlocks(CatalogueSource &source, const PageContext &ctx, const Group &group,
                          int classNumber, GroupEntry *mark)
{
    // Writes one group's picture blocks with a writer of its own and returns only those lines,
    // without head or body tags; the new writer starts with an empty lookup cache.
    PageWriter w(source, ctx);
    w.pictureBlocks(group, classNumber, mark);
    return w.lines();
}

namespace
{

// The first row holds the Turkish labels, the second the English ones; label indexes the rows with
// the language value itself and decodes them as UTF-8 for the Turkish letters.
const char *const kLabels[2][6] = {
    {"Model", "Kod", "Fiyat", "Standart<br>Paket", "Ağırlık", "Hacim"},
    {"Model", "Code", "Price", "Standard<br>Package", "Weight", "Volume"},
};
enum Label { LModel, LCode, LPrice, LPackage, LWeight, LVolume };

QString label(int language, Label l)
{
    return QString::fromUtf8(kLabels[language][l]);
}

QString groupTitle(const GroupList &list, int groupId)
{
    // An empty list, as for an unknown group, titles the page with the group number instead of a
    // code.
    const QString key =
        list.entries.isEmpty() ? QString::number(groupId) : list.entries.first().code;
    return u"<title>ORVAK Ürün Grupları : "_s + key.toHtmlEscaped() + u"</title>"_s;
}

// The price, package, weight and volume columns of a product's row.
void numberColumns(QStringList &out, const Product &product, int language, bool exportPrices)
{
    auto column = [](const QString &text) -> QString {
        return u"    <TD class=\"tdn\">"_s % text % u"</TD>"_s;
    };
    // The price goes without the euro sign, which only the all-products page adds; a zero package,
    // weight or volume gives an empty cell.
    out << column(priceText(product, language, exportPrices, false))
        << column(numberCell(u"#,##0.##"_s, product.package))
        << column(numberCell(u"#,##0.00"_s, product.weight))
        << column(numberCell(u"#,##0.000"_s, product.volume));
}

void productRows(PageWriter &w, const QList<Product> &products)
{
    // Appends one table row per product to the writer's lines: the descriptive cell, the code cell
    // and the four number columns.
    const int lang = w.language();
    const PageContext &ctx = w.context();
    QStringList &out = w.lines();
    for (const Product &pr : products) {
        out << u"  <tr>"_s << u"    <TD class=\"tdl\">"_s;
        const QString name = htmlName(pr.name[lang]);
        const QString &description = pr.description[lang];
        const bool hasDescription = !isBlank(description);
        QString t;
        // The cell text is "name : description", or whichever of the two exists; with neither it
        // stays empty and only a picture, if any, fills the cell.
        if (!name.isEmpty() && hasDescription)
            t = u"<font class=\"uruntanim\">"_s % name %
                u" : </font><font class=\"urunack\">"_s % htmlText(description) %
                u"</font>"_s;
        else if (!name.isEmpty())
            t = u"<font class=\"uruntanim\">"_s % name % u"</font>"_s;
        else if (hasDescription)
            t = u"<font class=\"urunack\">"_s % htmlText(description) %
                u"</font>"_s;
        const bool hasText = !isBlank(t);
        const QString pic = w.existingPicture(pr.picture);
        const bool hasPic = !pic.isEmpty();
        const QString img =
            hasPic ? fillFormat(u"<img src=\"%s\" border=\"0\" alt=\"\">"_s, {pic})
                   : QString();
        // Layout 1 puts the picture above the text, 2 puts text left and picture right in a small
        // table, 3 the reverse. Layouts 2 and 3 need both picture and text; otherwise, and for any
        // other layout, the text comes first and the picture below it.
        if (pr.layout == 1) {
            if (hasPic)
                out << img;
            if (hasPic && hasText)
                out << u"<br><br>"_s;
            if (hasText)
                out << t;
        } else if (pr.layout == 2 && hasPic && hasText) {
            out << u"<TABLE width=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
                << u"<tr><td class=\"tdl\">"_s + t + u"</td>"_s
                << fillFormat(u"<td class=\"tdl\" width=\"125\"><img src=\"%s\" "
                              u"border=\"0\" alt=\"\"></td></tr></table>"_s,
                              {pic});
        } else if (pr.layout == 3 && hasPic && hasText) {
            out << u"<TABLE width=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
                << fillFormat(u"<tr><td class=\"tdl\" width=\"125\"><img src=\"%s\" "
                              u"border=\"0\" alt=\"\"></td>"_s,
                              {pic})
                << u"<td class=\"tdl\">"_s + t + u"</td></tr></table>"_s;
        } else {
            if (hasText)
                out << t;
            if (hasPic && hasText)
                out << u"<br><br>"_s;
            if (hasPic)
                out << img;
        }
        out << u"</TD>"_s
            // The code opens the product's page, as on the all-products page.
            << u"    <TD class=\"tdn\" NOWRAP><font class=\"urunkod\"><a href=\"[U]"_s %
                   pr.code.toHtmlEscaped() % u"\">"_s % pr.code.toHtmlEscaped() %
                   u"</a></font></TD>"_s;
        numberColumns(out, pr, lang, ctx.exportPrices);
        out << u" </tr>"_s;
    }
}

// The layout code of a group from its YERLESIM and what it has.
int groupLayout(int layout, bool picture, bool products, bool description)
{
    // With picture, products and description all present the stored layout is used as it is.
    // Otherwise the result is 11 (picture and description), 12 (picture and products), 13
    // (products and description) or 0 (plain paragraphs), as the stored layout allows. Example:
    // layout 4 with products and description but no picture gives 13; layout 2 without products
    // gives 0.
    if (picture && products && description)
        return layout;
    switch (layout) {
    case 1:
        if (picture && description && !products)
            return 11;
        if (picture && products && !description)
            return 12;
        return 0;
    case 2:
        return picture && products ? 12 : 0;
    case 3:
        return picture && description && !products ? 11 : 0;
    case 4:
        if (picture && products)
            return 12;
        if (products && description)
            return 13;
        return 0;
    default:
        return 0;
    }
}

void groupContent(PageWriter &w, const GroupEntry &e, int entryNumber, const Group &g, int m)
{
    // Writes a group's heading, anchored by its 1-based entry number, then its picture,
    // description and product table arranged by groupLayout; c is the paragraph class (level + 1)
    // and m the table class shared by the page.
    const int lang = w.language();
    QStringList &out = w.lines();
    const QString c = QString::number(e.level + 1);
    out << u"<a name=\""_s + QString::number(entryNumber) +
               u"\"></a><p CLASS=\"heading"_s + QString::number(e.level) +
               u"\">"_s + htmlName(g.name[lang]) + u"</p>"_s;
    const QString pic = w.existingPicture(g.picture);
    const bool hasPicture = !pic.isEmpty();
    const bool hasDescription = !isBlank(g.description[lang]);
    const QList<Product> products = w.source().productsOfGroup(g.id);
    const bool hasProducts = !products.isEmpty();
    const QString desc = htmlText(g.description[lang]);
    const QString t0 =
        fillFormat(u"<TABLE class=\"table%d\" BORDER=\"0\" CELLPADDING=\"5\">"_s,
                   {QString::number(m)});
    const QString r = u"  <tr class=\"trl\">"_s;
    const QString p = fillFormat(
        u"<TD width=\"175\"><img src=\"%s\" border=\"0\" alt=\"\"></TD>"_s, {pic});
    const QString descParagraph = fillFormat(
        u"<p class=\"p%d\"><font class=\"grupack\">%s</font></p>"_s, {c, desc});
    // open marks layouts that leave an outer row open with a cell waiting for the product table;
    // that row and table are closed after the products.
    bool open = false;
    switch (groupLayout(g.layout, hasPicture, hasProducts, hasDescription)) {
    // Plain layout: the description paragraph, then the picture in a paragraph of its own.
    case 0:
        if (hasDescription)
            out << descParagraph;
        if (hasPicture)
            out << fillFormat(
                u"<p class=\"p%d\"><img src=\"%s\" border=\"0\" alt=\"\"></p><br>"_s,
                {c, pic});
        break;
    case 1:
        out << t0 << r << p
            << u"<TD class=\"grupack\">"_s + desc + u"<br><br>"_s;
        open = true;
        break;
    case 2:
        out << descParagraph << t0 << r << p << u"<TD>"_s;
        open = true;
        break;
    // Picture and description side by side in a table closed here, so the products of layout 3
    // follow in a table of their own.
    case 3:
    case 11:
        out << t0 << r << p
            << u"<TD class=\"grupack\">"_s + desc +
                   u"</TD></TR></TABLE>"_s;
        break;
    // Description and picture share the left cell; the products go in the right one.
    case 4:
        out << t0 << r
            << u"<TD class=\"grupack\" width=\"175\">"_s + desc +
                   u"<br><br>"_s
            << fillFormat(u"<img src=\"%s\" border=\"0\" alt=\"\"></TD>"_s, {pic})
            << u"<TD>"_s;
        open = true;
        break;
    case 12:
        out << t0 << r << p << u"<TD>"_s;
        open = true;
        break;
    case 13:
        out << t0 << r
            << u"<TD class=\"grupack\">"_s + desc + u"<br><br>"_s
            << u"<TD>"_s;
        open = true;
        break;
    default:
        break;
    }
    // Every layout that sets open is chosen only when the group has products, so this return never
    // leaves a table open.
    if (!hasProducts)
        return;
    // Inside an open cell the product table fills the cell's width; otherwise it takes the page's
    // table class.
    if (open)
        out << u"<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s;
    else
        out << fillFormat(u"<TABLE class=\"table%d\" BORDER=\"1\" CELLSPACING=\"0\" "
                          u"CELLPADDING=\"5\">"_s,
                          {QString::number(m)});
    out << u"  <tr bgcolor=\"#EFF3FF\">"_s
        << u"    <TH class=\"THL\" width=\"45%\">"_s + label(lang, LModel) +
               u"</th>"_s
        << u"    <Th width=\"15%\">"_s + label(lang, LCode) + u"</th>"_s
        << u"    <Th width=\"10%\">"_s + label(lang, LPrice) +
               u"<Br>Euro</th>"_s
        << u"    <Th width=\"10%\">"_s + label(lang, LPackage) +
               u"</th>"_s
        << u"    <Th width=\"10%\">"_s + label(lang, LWeight) +
               u"<br>Kg</th>"_s
        << u"    <Th width=\"10%\">"_s + label(lang, LVolume) +
               u"<BR>m<sup>3</sup></th>"_s
        << u"  </TR>"_s;
    productRows(w, products);
    out << u"</TABLE>"_s;
    if (open)
        out << u"</TD>"_s << u"</TR>"_s << u"</TABLE>"_s;
}

} // namespace

QStringList buildGroupPage(CatalogueSource &source, const PageContext &ctx, int groupId)
{
    // Builds the page of groupId and its subtree (every top group for 0) in the page language.
    // Each entry writes its content and then calls closeEntry, with one progress step per entry; a
    // group missing from the source gets no content but is still closed.
    CatalogueSource::ReadScope read(source);
    ProgressScope progress(ctx.progress);
    GroupList list = filterByLanguage(collectSubtree(source, groupId), ctx.language);
    QList<GroupEntry> &entries = list.entries;
    progress.start(int(entries.size()));
    PageWriter w(source, ctx);
    w.head(groupTitle(list, groupId), u"grupurun.css"_s);
    // Every table of the page uses class tableN, with N one more than the deepest level listed.
    const int m = list.deepestLevel + 1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (const Group *g = source.groupById(entries.at(i).id))
            groupContent(w, entries.at(i), int(i + 1), *g, m);
        w.closeEntry(entries, i);
        progress.step();
    }
    // The first entry's blocks are written last when no closeEntry call reached them: with levels
    // R0, A1, A1a2, A1a writes its own blocks and A's, and R's only come from here.
    if (!entries.isEmpty() && !entries.first().blocksDone) {
        if (const Group *g = source.groupById(entries.first().id))
            w.pictureBlocks(*g, 1, &entries.first());
    }
    w.lines() << u"</BODY>"_s << u"</HTML>"_s;
    return w.lines();
}

QStringList buildAllProductsPage(CatalogueSource &source, const PageContext &ctx)
{
    // Builds one four-column table of every group shown in the language with its products: group
    // cell, code link, name and description, and price with the euro sign. The products of all
    // groups come from a single productsByGroup call.
    CatalogueSource::ReadScope read(source);
    ProgressScope progress(ctx.progress);
    const GroupList list = filterByLanguage(collectSubtree(source, 0), ctx.language);
    progress.start(int(list.entries.size()));
    PageWriter w(source, ctx);
    const int lang = w.language();
    w.head(groupTitle(list, 0), u"grup.css"_s);
    QStringList &out = w.lines();
    out << u"<TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"_s;
    const QHash<int, QList<Product>> productsByGroup = source.productsByGroup(lang);
    for (const GroupEntry &e : list.entries) {
        const Group *g = source.groupById(e.id);
        if (!g) {
            progress.step();
            continue;
        }
        const QString name = htmlName(g->name[lang]);
        const QString gdesc = htmlTextFlat(g->description[lang]);
        const bool hasDescription = !isBlank(g->description[lang]);
        const QList<Product> products = productsByGroup.value(g->id);
        if (products.isEmpty()) {
            // A group without products gets one row across all four columns, classed trN by its
            // level, with levels above 5 sharing tr5.
            const QString level = QString::number(std::min(e.level, 5));
            if (hasDescription)
                out << fillFormat(u"<tr class=\"tr%s\"><td colspan=4>%s<font "
                                  u"class=\"grupack\"><br><br>%s</font></td></tr>"_s,
                                  {level, name, gdesc});
            else
                out << fillFormat(u"<tr class=\"tr%s\"><td colspan=4>%s</td></tr>"_s,
                                  {level, name});
            progress.step();
            continue;
        }
        // The group cell spans one row per product, plus one when the description takes a row of
        // its own. Example: 3 products and a description give rowspan 4, the description
        // completing the first row and each product starting a new row; without a description
        // rowspan is 3 and the first product completes the group's row.
        const int k = int(products.size());
        if (hasDescription) {
            out << fillFormat(u"<tr><td scope=col rowspan=%d class=\"tdg\">%s</td>"_s,
                              {QString::number(k + 1), name})
                << fillFormat(
                       u"<td scope=colgroup colspan=3 class=\"tdgack\">%s</td></tr>"_s,
                       {gdesc});
        } else {
            out << fillFormat(u"<tr><td scope=col rowspan=%d class=\"tdg\">%s</td>"_s,
                              {QString::number(k), name});
        }
        bool first = true;
        for (const Product &pr : products) {
            const QString link =
                fillFormat(u"<a href=\"[U]%s\">%s</a>"_s,
                           {pr.code.toHtmlEscaped(), pr.code.toHtmlEscaped()});
            // The first product's cells go into the group's row only when no description row has
            // filled it.
            if (first && !hasDescription)
                out << fillFormat(u"<td class=\"tdk\">%s</td>"_s, {link});
            else
                out << fillFormat(u"<tr><td class=\"tdk\">%s</td>"_s, {link});
            first = false;
            const QString pname = htmlName(pr.name[lang]);
            const QString pdesc = htmlTextFlat(pr.description[lang]);
            const bool hasName = !isBlank(pname);
            const bool hasDesc = !isBlank(pdesc);
            if (hasName && hasDesc)
                out << fillFormat(u"<td><font class=\"uruntanim\">%s :</font><font "
                                  u"class=\"urunack\"> %s</font></td>"_s,
                                  {pname, pdesc});
            else if (hasName)
                out << fillFormat(u"<td><font class=\"uruntanim\">%s</font></td>"_s,
                                  {pname});
            else if (hasDesc)
                out << fillFormat(u"<td><font class=\"urunack\">%s</font></td>"_s,
                                  {pdesc});
            else
                out << u"<td>&nbsp;</td>"_s;
            out << u"<TD class=\"tdf\">"_s +
                       priceText(pr, lang, ctx.exportPrices, true) + u"</TD></tr>"_s;
        }
        progress.step();
    }
    out << u"</TABLE>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return out;
}

QStringList buildProductPage(CatalogueSource &source, const PageContext &ctx,
                             const QString &productCode)
{
    // Builds the page of one product: code and name, then for each group holding it the path from
    // its top group with the descriptions along it, the price table beside a picture, and the
    // groups' picture blocks. An unknown code, or a product whose groups are all hidden in the
    // language, gives an empty list.
    CatalogueSource::ReadScope read(source);
    ProgressScope progress(ctx.progress);
    const std::optional<Product> found = source.product(productCode);
    if (!found)
        return {};
    const Product &product = *found;
    QList<GroupEntry> entries;
    for (int groupId : source.groupsOfProduct(productCode)) {
        // The chain from the group up to its top group, top first.
        QList<const Group *> chain;
        QSet<int> seen;
        // The walk stops at parentId 0, at a group missing from the source or at a group already
        // seen, so a cycle in the stored tree cannot loop.
        for (const Group *g = source.groupById(groupId); g && !seen.contains(g->id);
             g = g->parentId != 0 ? source.groupById(g->parentId) : nullptr) {
            seen.insert(g->id);
            chain.prepend(g);
        }
        GroupList list;
        // Levels count from 0 at the top group, so each chain starts a new level-0 run in entries,
        // which the chain-end test and closeEntry below rely on.
        for (qsizetype level = 0; level < chain.size(); ++level) {
            const Group *g = chain.at(level);
            GroupEntry e;
            e.id = g->id;
            e.level = int(level);
            e.code = g->code;
            e.parentId = g->parentId;
            e.name = g->name[Turkish];
            e.inTurkish = g->inTurkish;
            e.inEnglish = g->inEnglish;
            list.entries.append(e);
        }
        // A group hidden in the language drops itself and the longer codes after it within the
        // chain.
        entries += filterByLanguage(list, ctx.language).entries;
    }
    if (entries.isEmpty())
        return {};
    // One step for the group paragraphs and one per entry for the picture blocks below.
    progress.start(int(entries.size()) + 1);

    PageWriter w(source, ctx);
    const int lang = w.language();
    QStringList &out = w.lines();
    w.head(u"<title>ORVAK Ürünler : "_s + product.code.toHtmlEscaped() + u"</title>"_s,
           u"urun.css"_s);
    out << u"<TABLE width=\"100%\" BORDER=\"0\" CELLPADDING=\"15\">"_s
        << u"<TR class=\"baslik\">"_s
        << fillFormat(u"<TD class=\"tdl\"><font class=\"urunkod\">%s</font><br><font "
                      u"class=\"urun\">%s</font></TD>"_s,
                      {product.code.toHtmlEscaped(), htmlName(product.name[lang])})
        << u"</TR>"_s << u"<TR><TD class=\"tdl\">"_s;

    QString path;
    QString description;
    QString groupPicture;
    QString productPicture;
    auto addDescription = [&description](const QString &text) {
        if (isBlank(text))
            return;
        if (!description.isEmpty())
            description += u"<br><br>"_s;
        description += htmlName(text);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const GroupEntry &e = entries.at(i);
        const Group *g = source.groupById(e.id);
        if (!g)
            continue;
        if (!path.isEmpty())
            path += u", "_s;
        path += fillFormat(u"<font class=\"lv%d\">%s</font>"_s,
                           {QString::number(e.level), htmlName(g->name[lang])});
        // The first existing picture along the entries, starting at the top group of the first
        // chain, stands in when the product has no picture.
        if (groupPicture.isEmpty())
            groupPicture = w.existingPicture(g->picture);
        addDescription(g->description[lang]);
        // A chain ends where the next entry is at the same level or higher, which is where the
        // next chain's level-0 entry begins.
        const bool chainEnd = i + 1 == entries.size() || entries.at(i + 1).level <= e.level;
        if (!chainEnd)
            continue;
        // The product's own description ends each chain's paragraph, so it repeats once per group
        // holding the product. Example: with chains T > X and U > Y the page shows "T, X" and "U,
        // Y", each followed by its groups' descriptions and then the product's.
        addDescription(product.description[lang]);
        out << u"<p class=\"pgrup\">"_s + path + u"</p>"_s;
        if (!description.isEmpty())
            out << u"<p class=\"pgrupack\">"_s + description + u"</p>"_s;
        path.clear();
        description.clear();
        if (productPicture.isEmpty())
            productPicture = w.existingPicture(product.picture);
    }
    progress.step();

    auto priceBlock = [&](const QString &tableLine) {
        out << u"<br>"_s << tableLine << u"  <tr bgcolor=\"#EFF3FF\">"_s
            << u"    <Th>"_s + label(lang, LPrice) + u"<Br>Euro</th>"_s
            << u"    <Th>"_s + label(lang, LPackage) + u"</th>"_s
            << u"    <Th>"_s + label(lang, LWeight) + u"<br>Kg</th>"_s
            << u"    <Th>"_s + label(lang, LVolume) +
                   u"<BR>m<sup>3</sup></th>"_s
            << u"  </TR>"_s << u"  <TR>"_s;
        numberColumns(out, product, lang, ctx.exportPrices);
        out << u" </tr>"_s << u"</table>"_s;
    };
    // With a picture, the price table sits in the cell beside it, the product picture at width 125
    // taking precedence over the group picture at 175; without one the price table stands alone
    // with the maintable class.
    if (!productPicture.isEmpty() || !groupPicture.isEmpty()) {
        out << u"<TABLE class=\"maintable\" BORDER=\"0\" CELLPADDING=\"5\">"_s
            << u"  <tr class=\"trl\">"_s;
        if (!productPicture.isEmpty())
            out << fillFormat(
                u"<TD width=\"125\"><img src=\"%s\" border=\"0\" alt=\"\"></TD>"_s,
                {productPicture});
        else
            out << fillFormat(
                u"<TD width=\"175\"><img src=\"%s\" border=\"0\" alt=\"\"></TD>"_s,
                {groupPicture});
        out << u"<TD>"_s;
        priceBlock(u"<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s);
        // Closes the picture table; the next line closes the outer table opened with the heading.
        out << u"</td></tr></table>"_s;
    } else {
        priceBlock(u"<TABLE class=\"maintable\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s);
    }
    out << u"</td></tr></table>"_s;

    // The groups' picture blocks come after the price table, written by closeEntry as on the group
    // page, with one progress step per entry.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        w.closeEntry(entries, i);
        progress.step();
    }
    out << u"</BODY>"_s << u"</HTML>"_s;
    return out;
}

} // namespace catalogue
