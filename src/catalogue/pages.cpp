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

namespace catalogue
{

QStringList &pageText()
{
    static QStringList lines;
    return lines;
}

QString pageCharset(int language)
{
    return language == English ? QStringLiteral("iso-8859-1") : QStringLiteral("windows-1254");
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
    qsizetype size = format.size();
    for (const QString &v : values)
        size += v.size();
    QString out;
    out.reserve(size);
    auto next = values.begin();
    const qsizetype n = format.size();
    qsizetype from = 0; // start of the format text not yet copied
    for (qsizetype i = 0; i + 1 < n && next != values.end(); ++i) {
        const QChar ch = format.at(i);
        const QChar kind = format.at(i + 1);
        if (ch == QLatin1Char('%') && (kind == QLatin1Char('d') || kind == QLatin1Char('s'))) {
            out.append(format.constData() + from, i - from);
            out += *next++;
            from = i + 2;
            ++i;
        }
    }
    out.append(format.constData() + from, n - from);
    return out;
}

// ---------------------------------------------------------------------------
// Group lists

GroupList collectSubtree(CatalogueSource &source, int groupId)
{
    GroupList out;
    QList<GroupEntry> &list = out.entries;
    QSet<int> present; // a group is listed once even when the stored tree has a cycle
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
            if (present.contains(child.id))
                continue;
            present.insert(child.id);
            // After the last sibling or the parent, looking from the end.
            qsizetype at = list.size();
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
    for (const GroupEntry &e : std::as_const(list))
        out.deepestLevel = std::max(out.deepestLevel, e.level);
    return out;
}

GroupList filterByLanguage(const GroupList &list, int language)
{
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
    QString base = dataFolder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString exact = base + QStringLiteral("../") + spelling + QLatin1Char('/');
    if (QFileInfo(exact).isDir())
        return exact;
    const QDir parent(base + QStringLiteral(".."));
    const QStringList entries = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        if (e.compare(spelling, Qt::CaseInsensitive) == 0)
            return base + QStringLiteral("../") + e + QLatin1Char('/');
    }
    return exact;
}

namespace
{

bool isFullPath(const QString &name)
{
    return name.size() <= 1 || name.at(1) == QLatin1Char(':') ||
           name.startsWith(QStringLiteral("\\\\")) || name.startsWith(QLatin1Char('/'));
}

QString relativeName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

} // namespace

QString imagePath(const QString &dataFolder, const QString &name)
{
    const QString n = name.trimmed();
    if (isFullPath(n))
        return n;
    return pictureFolder(dataFolder, QStringLiteral("DATARSM")) + relativeName(n);
}

QString englishVariant(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1)
        return path + QStringLiteral("_eng");
    return path.left(dot) + QStringLiteral("_eng") + path.mid(dot);
}

QString priceText(const Product &product, int language, bool exportPrices, bool euroSign)
{
    const bool export_ = exportPrices || language == English;
    const double value = export_ ? product.exportPrice : product.price;
    if (std::abs(value) < 0.000001)
        return export_ ? QStringLiteral("Ask") : QStringLiteral("Sorunuz");
    QString text = num::formatFloat(QStringLiteral("#,##0.00"), value);
    if (euroSign)
        text += QStringLiteral("&nbsp;€");
    return text;
}

QString numberCell(const QString &pattern, double value)
{
    if (value == 0)
        return QStringLiteral("&nbsp;");
    return num::formatFloat(pattern, value);
}

// ---------------------------------------------------------------------------
// Page writer

PageWriter::PageWriter(CatalogueSource &source, const PageContext &ctx)
    : m_source(source), m_ctx(ctx), m_language(ctx.language == English ? English : Turkish)
{
    m_pictureFolder = pictureFolder(ctx.dataFolder, QStringLiteral("DATARSM"));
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
    const auto it = m_existing.constFind(path);
    if (it != m_existing.constEnd())
        return it.value();
    QString found;
    const bool inPictureFolder = path.startsWith(m_pictureFolder) &&
                                 !QStringView(path).mid(m_pictureFolder.size()).contains(u'/');
    if (inPictureFolder) {
        // A page that looks up many pictures lists the picture folder once
        // and answers from the list; a few lookups ask the file system one by
        // one, and list the folder only for a name in another letter case.
        if (!m_folderListed && ++m_lookups <= kLookupsBeforeListing && QFileInfo(path).isFile()) {
            found = path;
        } else {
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
        const QString resolved = resolvePathCase(path);
        if (QFileInfo(resolved).isFile())
            found = resolved;
    }
    m_existing.insert(path, found);
    return found;
}

void PageWriter::listPictureFolder()
{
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
    if (isBlank(name))
        return QString();
    return existingFile(picturePath(name));
}

void PageWriter::head(const QString &title, const QString &styleSheet)
{
    m_lines << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>") << title
            << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
                   pageCharset(m_language) + QStringLiteral("\">")
            << QStringLiteral("<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"") +
                   m_ctx.dataFolder + styleSheet + QStringLiteral("\">")
            << QStringLiteral("</HEAD>") << QStringLiteral("<BODY>");
}

void PageWriter::pictureBlocks(const Group &group, int classNumber, GroupEntry *mark)
{
    if (mark) {
        if (mark->blocksDone)
            return;
        mark->blocksDone = true;
    }
    const QList<GroupPicture> rows = m_source.picturesOfGroup(group.id);
    if (rows.isEmpty())
        return;
    const QString p = QString::number(classNumber);
    m_lines << QStringLiteral("<BR><BR>");
    for (const GroupPicture &row : rows) {
        if (!isBlank(row.picture)) {
            QString path = picturePath(row.picture);
            const QString ext = QFileInfo(path).suffix().toUpper();
            const bool fragment = ext == QLatin1String("HTM") || ext == QLatin1String("HTML");
            const QString name = row.name[m_language];
            if (!name.isEmpty()) {
                m_lines << fillFormat(
                    fragment
                        ? QStringLiteral("<p class=\"p%d\"><b>%s</b></p><br>")
                        : QStringLiteral("<p class=\"p%d\" ALIGN=\"center\"><b>%s</b></p><br>"),
                    {p, htmlName(name)});
            }
            if (m_language == English) {
                const QString eng = existingFile(englishVariant(path));
                if (!eng.isEmpty())
                    path = eng;
            }
            if (fragment) {
                appendFragment(path, p);
            } else {
                m_lines << fillFormat(QStringLiteral("<p class=\"p%d\" ALIGN=\"center\"><img "
                                                     "src=\"%s\" border=\"0\" alt=\"\"><br></p>"),
                                      {p, path});
            }
        }
        const QString description = row.description[m_language];
        if (!isBlank(description)) {
            m_lines << fillFormat(QStringLiteral("<p class=\"p%d\" ALIGN=\"center\">%s</p><br>"),
                                  {p, htmlText(description)});
        }
    }
    const QString notes = group.notes[m_language];
    if (!isBlank(notes)) {
        const QString label =
            m_language == English ? QStringLiteral("Note : ") : QStringLiteral("Not : ");
        m_lines << fillFormat(QStringLiteral("<p class=\"p%d\"><b>") + label +
                                  QStringLiteral("</b><br>%s</p>"),
                              {p, htmlText(notes)});
    }
    m_lines << QStringLiteral("<BR><BR>");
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
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString tableClass = QStringLiteral("class=\"Table") + classNumber + QLatin1Char('"');
    const QString paragraphClass = QStringLiteral("class=\"p") + classNumber + QLatin1Char('"');
    const QString rpath = pictureFolder(m_ctx.dataFolder, QStringLiteral("datarsm"));
    for (QString line : std::as_const(lines)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line.replace(QStringLiteral("tc=\"x\""), tableClass);
        line.replace(QStringLiteral("pc=\"x\""), paragraphClass);
        line.replace(QStringLiteral("[RPATH]"), rpath);
        m_lines << line;
    }
}

void PageWriter::closeEntry(QList<GroupEntry> &entries, qsizetype i)
{
    GroupEntry &e = entries[i];
    const bool last = i + 1 == entries.size();
    if (last || entries.at(i + 1).level <= e.level) {
        if (const Group *g = m_source.groupById(e.id))
            pictureBlocks(*g, e.level + 1, &e);
    }
    if (!(last || entries.at(i + 1).level < e.level))
        return;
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
    if (m_fn)
        m_fn(m_position, m_maximum, false);
}

void ProgressScope::start(int maximum)
{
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
    PageWriter w(source, ctx);
    w.pictureBlocks(group, classNumber, mark);
    return w.lines();
}

namespace
{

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
    const QString key =
        list.entries.isEmpty() ? QString::number(groupId) : list.entries.first().code;
    return QStringLiteral("<title>ORVAK Ürün Grupları : ") + key + QStringLiteral("</title>");
}

// The price, package, weight and volume columns of a product's row.
void numberColumns(QStringList &out, const Product &product, int language, bool exportPrices)
{
    auto column = [](const QString &text) -> QString {
        return QStringLiteral("    <TD class=\"tdn\">") % text % QStringLiteral("</TD>");
    };
    out << column(priceText(product, language, exportPrices, false))
        << column(numberCell(QStringLiteral("#,##0.##"), product.package))
        << column(numberCell(QStringLiteral("#,##0.00"), product.weight))
        << column(numberCell(QStringLiteral("#,##0.000"), product.volume));
}

void productRows(PageWriter &w, const QList<Product> &products)
{
    const int lang = w.language();
    const PageContext &ctx = w.context();
    QStringList &out = w.lines();
    for (const Product &pr : products) {
        out << QStringLiteral("  <tr>") << QStringLiteral("    <TD class=\"tdl\">");
        const QString name = htmlName(pr.name[lang]);
        const QString &description = pr.description[lang];
        const bool hasDescription = !isBlank(description);
        QString t;
        if (!name.isEmpty() && hasDescription)
            t = QStringLiteral("<font class=\"uruntanim\">") % name %
                QStringLiteral(" : </font><font class=\"urunack\">") % htmlText(description) %
                QStringLiteral("</font>");
        else if (!name.isEmpty())
            t = QStringLiteral("<font class=\"uruntanim\">") % name % QStringLiteral("</font>");
        else if (hasDescription)
            t = QStringLiteral("<font class=\"urunack\">") % htmlText(description) %
                QStringLiteral("</font>");
        const bool hasText = !isBlank(t);
        const QString pic = w.existingPicture(pr.picture);
        const bool hasPic = !pic.isEmpty();
        const QString img =
            hasPic ? fillFormat(QStringLiteral("<img src=\"%s\" border=\"0\" alt=\"\">"), {pic})
                   : QString();
        if (pr.layout == 1) {
            if (hasPic)
                out << img;
            if (hasPic && hasText)
                out << QStringLiteral("<br><br>");
            if (hasText)
                out << t;
        } else if (pr.layout == 2 && hasPic && hasText) {
            out << QStringLiteral(
                       "<TABLE width=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">")
                << QStringLiteral("<tr><td class=\"tdl\">") + t + QStringLiteral("</td>")
                << fillFormat(QStringLiteral("<td class=\"tdl\" width=\"125\"><img src=\"%s\" "
                                             "border=\"0\" alt=\"\"></td></tr></table>"),
                              {pic});
        } else if (pr.layout == 3 && hasPic && hasText) {
            out << QStringLiteral(
                       "<TABLE width=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">")
                << fillFormat(QStringLiteral("<tr><td class=\"tdl\" width=\"125\"><img src=\"%s\" "
                                             "border=\"0\" alt=\"\"></td>"),
                              {pic})
                << QStringLiteral("<td class=\"tdl\">") + t + QStringLiteral("</td></tr></table>");
        } else {
            if (hasText)
                out << t;
            if (hasPic && hasText)
                out << QStringLiteral("<br><br>");
            if (hasPic)
                out << img;
        }
        out << QStringLiteral("</TD>")
            // The code opens the product's page, as on the all-products page.
            << QStringLiteral("    <TD class=\"tdn\" NOWRAP><font class=\"urunkod\"><a href=\"[U]") %
                   pr.code % QStringLiteral("\">") % pr.code % QStringLiteral("</a></font></TD>");
        numberColumns(out, pr, lang, ctx.exportPrices);
        out << QStringLiteral(" </tr>");
    }
}

// The layout code of a group from its YERLESIM and what it has.
int groupLayout(int layout, bool picture, bool products, bool description)
{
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
    const int lang = w.language();
    QStringList &out = w.lines();
    const QString c = QString::number(e.level + 1);
    out << QStringLiteral("<a name=\"") + QString::number(entryNumber) +
               QStringLiteral("\"></a><p CLASS=\"heading") + QString::number(e.level) +
               QStringLiteral("\">") + htmlName(g.name[lang]) + QStringLiteral("</p>");
    const QString pic = w.existingPicture(g.picture);
    const bool hasPicture = !pic.isEmpty();
    const bool hasDescription = !isBlank(g.description[lang]);
    const QList<Product> products = w.source().productsOfGroup(g.id);
    const bool hasProducts = !products.isEmpty();
    const QString desc = htmlText(g.description[lang]);
    const QString t0 =
        fillFormat(QStringLiteral("<TABLE class=\"table%d\" BORDER=\"0\" CELLPADDING=\"5\">"),
                   {QString::number(m)});
    const QString r = QStringLiteral("  <tr class=\"trl\">");
    const QString p = fillFormat(
        QStringLiteral("<TD width=\"175\"><img src=\"%s\" border=\"0\" alt=\"\"></TD>"), {pic});
    const QString descParagraph = fillFormat(
        QStringLiteral("<p class=\"p%d\"><font class=\"grupack\">%s</font></p>"), {c, desc});
    bool open = false;
    switch (groupLayout(g.layout, hasPicture, hasProducts, hasDescription)) {
    case 0:
        if (hasDescription)
            out << descParagraph;
        if (hasPicture)
            out << fillFormat(
                QStringLiteral("<p class=\"p%d\"><img src=\"%s\" border=\"0\" alt=\"\"></p><br>"),
                {c, pic});
        break;
    case 1:
        out << t0 << r << p
            << QStringLiteral("<TD class=\"grupack\">") + desc + QStringLiteral("<br><br>");
        open = true;
        break;
    case 2:
        out << descParagraph << t0 << r << p << QStringLiteral("<TD>");
        open = true;
        break;
    case 3:
    case 11:
        out << t0 << r << p
            << QStringLiteral("<TD class=\"grupack\">") + desc +
                   QStringLiteral("</TD></TR></TABLE>");
        break;
    case 4:
        out << t0 << r
            << QStringLiteral("<TD class=\"grupack\" width=\"175\">") + desc +
                   QStringLiteral("<br><br>")
            << fillFormat(QStringLiteral("<img src=\"%s\" border=\"0\" alt=\"\"></TD>"), {pic})
            << QStringLiteral("<TD>");
        open = true;
        break;
    case 12:
        out << t0 << r << p << QStringLiteral("<TD>");
        open = true;
        break;
    case 13:
        out << t0 << r
            << QStringLiteral("<TD class=\"grupack\">") + desc + QStringLiteral("<br><br>")
            << QStringLiteral("<TD>");
        open = true;
        break;
    default:
        break;
    }
    if (!hasProducts)
        return;
    if (open)
        out << QStringLiteral(
            "<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">");
    else
        out << fillFormat(QStringLiteral("<TABLE class=\"table%d\" BORDER=\"1\" CELLSPACING=\"0\" "
                                         "CELLPADDING=\"5\">"),
                          {QString::number(m)});
    out << QStringLiteral("  <tr bgcolor=\"#EFF3FF\">")
        << QStringLiteral("    <TH class=\"THL\" width=\"45%\">") + label(lang, LModel) +
               QStringLiteral("</th>")
        << QStringLiteral("    <Th width=\"15%\">") + label(lang, LCode) + QStringLiteral("</th>")
        << QStringLiteral("    <Th width=\"10%\">") + label(lang, LPrice) +
               QStringLiteral("<Br>Euro</th>")
        << QStringLiteral("    <Th width=\"10%\">") + label(lang, LPackage) +
               QStringLiteral("</th>")
        << QStringLiteral("    <Th width=\"10%\">") + label(lang, LWeight) +
               QStringLiteral("<br>Kg</th>")
        << QStringLiteral("    <Th width=\"10%\">") + label(lang, LVolume) +
               QStringLiteral("<BR>m<sup>3</sup></th>")
        << QStringLiteral("  </TR>");
    productRows(w, products);
    out << QStringLiteral("</TABLE>");
    if (open)
        out << QStringLiteral("</TD>") << QStringLiteral("</TR>") << QStringLiteral("</TABLE>");
}

} // namespace

QStringList buildGroupPage(CatalogueSource &source, const PageContext &ctx, int groupId)
{
    CatalogueSource::ReadScope read(source);
    ProgressScope progress(ctx.progress);
    GroupList list = filterByLanguage(collectSubtree(source, groupId), ctx.language);
    QList<GroupEntry> &entries = list.entries;
    progress.start(int(entries.size()));
    PageWriter w(source, ctx);
    w.head(groupTitle(list, groupId), QStringLiteral("grupurun.css"));
    const int m = list.deepestLevel + 1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (const Group *g = source.groupById(entries.at(i).id))
            groupContent(w, entries.at(i), int(i + 1), *g, m);
        w.closeEntry(entries, i);
        progress.step();
    }
    if (!entries.isEmpty() && !entries.first().blocksDone) {
        if (const Group *g = source.groupById(entries.first().id))
            w.pictureBlocks(*g, 1, &entries.first());
    }
    w.lines() << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return w.lines();
}

QStringList buildAllProductsPage(CatalogueSource &source, const PageContext &ctx)
{
    CatalogueSource::ReadScope read(source);
    ProgressScope progress(ctx.progress);
    const GroupList list = filterByLanguage(collectSubtree(source, 0), ctx.language);
    progress.start(int(list.entries.size()));
    PageWriter w(source, ctx);
    const int lang = w.language();
    w.head(groupTitle(list, 0), QStringLiteral("grup.css"));
    QStringList &out = w.lines();
    out << QStringLiteral("<TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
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
            const QString level = QString::number(std::min(e.level, 5));
            if (hasDescription)
                out << fillFormat(QStringLiteral("<tr class=\"tr%s\"><td colspan=4>%s<font "
                                                 "class=\"grupack\"><br><br>%s</font></td></tr>"),
                                  {level, name, gdesc});
            else
                out << fillFormat(QStringLiteral("<tr class=\"tr%s\"><td colspan=4>%s</td></tr>"),
                                  {level, name});
            progress.step();
            continue;
        }
        const int k = int(products.size());
        if (hasDescription) {
            out << fillFormat(QStringLiteral("<tr><td scope=col rowspan=%d class=\"tdg\">%s</td>"),
                              {QString::number(k + 1), name})
                << fillFormat(
                       QStringLiteral("<td scope=colgroup colspan=3 class=\"tdgack\">%s</td></tr>"),
                       {gdesc});
        } else {
            out << fillFormat(QStringLiteral("<tr><td scope=col rowspan=%d class=\"tdg\">%s</td>"),
                              {QString::number(k), name});
        }
        bool first = true;
        for (const Product &pr : products) {
            const QString link =
                fillFormat(QStringLiteral("<a href=\"[U]%s\">%s</a>"), {pr.code, pr.code});
            if (first && !hasDescription)
                out << fillFormat(QStringLiteral("<td class=\"tdk\">%s</td>"), {link});
            else
                out << fillFormat(QStringLiteral("<tr><td class=\"tdk\">%s</td>"), {link});
            first = false;
            const QString pname = htmlName(pr.name[lang]);
            const QString pdesc = htmlTextFlat(pr.description[lang]);
            const bool hasName = !isBlank(pname);
            const bool hasDesc = !isBlank(pdesc);
            if (hasName && hasDesc)
                out << fillFormat(QStringLiteral("<td><font class=\"uruntanim\">%s :</font><font "
                                                 "class=\"urunack\"> %s</font></td>"),
                                  {pname, pdesc});
            else if (hasName)
                out << fillFormat(QStringLiteral("<td><font class=\"uruntanim\">%s</font></td>"),
                                  {pname});
            else if (hasDesc)
                out << fillFormat(QStringLiteral("<td><font class=\"urunack\">%s</font></td>"),
                                  {pdesc});
            else
                out << QStringLiteral("<td>&nbsp;</td>");
            out << QStringLiteral("<TD class=\"tdf\">") +
                       priceText(pr, lang, ctx.exportPrices, true) + QStringLiteral("</TD></tr>");
        }
        progress.step();
    }
    out << QStringLiteral("</TABLE>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return out;
}

QStringList buildProductPage(CatalogueSource &source, const PageContext &ctx,
                             const QString &productCode)
{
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
        for (const Group *g = source.groupById(groupId); g && !seen.contains(g->id);
             g = g->parentId != 0 ? source.groupById(g->parentId) : nullptr) {
            seen.insert(g->id);
            chain.prepend(g);
        }
        GroupList list;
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
        entries += filterByLanguage(list, ctx.language).entries;
    }
    if (entries.isEmpty())
        return {};
    progress.start(int(entries.size()) + 1);

    PageWriter w(source, ctx);
    const int lang = w.language();
    QStringList &out = w.lines();
    w.head(QStringLiteral("<title>ORVAK Ürünler : ") + product.code + QStringLiteral("</title>"),
           QStringLiteral("urun.css"));
    out << QStringLiteral("<TABLE width=\"100%\" BORDER=\"0\" CELLPADDING=\"15\">")
        << QStringLiteral("<TR class=\"baslik\">")
        << fillFormat(QStringLiteral("<TD class=\"tdl\"><font class=\"urunkod\">%s</font><br><font "
                                     "class=\"urun\">%s</font></TD>"),
                      {product.code, htmlName(product.name[lang])})
        << QStringLiteral("</TR>") << QStringLiteral("<TR><TD class=\"tdl\">");

    QString path;
    QString description;
    QString groupPicture;
    QString productPicture;
    auto addDescription = [&description](const QString &text) {
        if (isBlank(text))
            return;
        if (!description.isEmpty())
            description += QStringLiteral("<br><br>");
        description += htmlName(text);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const GroupEntry &e = entries.at(i);
        const Group *g = source.groupById(e.id);
        if (!g)
            continue;
        if (!path.isEmpty())
            path += QStringLiteral(", ");
        path += fillFormat(QStringLiteral("<font class=\"lv%d\">%s</font>"),
                           {QString::number(e.level), htmlName(g->name[lang])});
        if (groupPicture.isEmpty())
            groupPicture = w.existingPicture(g->picture);
        addDescription(g->description[lang]);
        const bool chainEnd = i + 1 == entries.size() || entries.at(i + 1).level <= e.level;
        if (!chainEnd)
            continue;
        addDescription(product.description[lang]);
        out << QStringLiteral("<p class=\"pgrup\">") + path + QStringLiteral("</p>");
        if (!description.isEmpty())
            out << QStringLiteral("<p class=\"pgrupack\">") + description + QStringLiteral("</p>");
        path.clear();
        description.clear();
        if (productPicture.isEmpty())
            productPicture = w.existingPicture(product.picture);
    }
    progress.step();

    auto priceBlock = [&](const QString &tableLine) {
        out << QStringLiteral("<br>") << tableLine << QStringLiteral("  <tr bgcolor=\"#EFF3FF\">")
            << QStringLiteral("    <Th>") + label(lang, LPrice) + QStringLiteral("<Br>Euro</th>")
            << QStringLiteral("    <Th>") + label(lang, LPackage) + QStringLiteral("</th>")
            << QStringLiteral("    <Th>") + label(lang, LWeight) + QStringLiteral("<br>Kg</th>")
            << QStringLiteral("    <Th>") + label(lang, LVolume) +
                   QStringLiteral("<BR>m<sup>3</sup></th>")
            << QStringLiteral("  </TR>") << QStringLiteral("  <TR>");
        numberColumns(out, product, lang, ctx.exportPrices);
        out << QStringLiteral(" </tr>") << QStringLiteral("</table>");
    };
    if (!productPicture.isEmpty() || !groupPicture.isEmpty()) {
        out << QStringLiteral("<TABLE class=\"maintable\" BORDER=\"0\" CELLPADDING=\"5\">")
            << QStringLiteral("  <tr class=\"trl\">");
        if (!productPicture.isEmpty())
            out << fillFormat(
                QStringLiteral("<TD width=\"125\"><img src=\"%s\" border=\"0\" alt=\"\"></TD>"),
                {productPicture});
        else
            out << fillFormat(
                QStringLiteral("<TD width=\"175\"><img src=\"%s\" border=\"0\" alt=\"\"></TD>"),
                {groupPicture});
        out << QStringLiteral("<TD>");
        priceBlock(QStringLiteral(
            "<TABLE width=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"));
        out << QStringLiteral("</td></tr></table>");
    } else {
        priceBlock(QStringLiteral(
            "<TABLE class=\"maintable\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"));
    }
    out << QStringLiteral("</td></tr></table>");

    for (qsizetype i = 0; i < entries.size(); ++i) {
        w.closeEntry(entries, i);
        progress.step();
    }
    out << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return out;
}

} // namespace catalogue
