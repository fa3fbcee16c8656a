/*
 * Reads the browser's tree file into a flat list of nodes in file order, each with a depth and an
 * optional code, and answers lookups on that list. parse() works out each depth from the leading
 * whitespace, limited to one level below the node before. parentOf(), indexOfCode() and
 * findCaption() scan the list, so they depend on that order.
 */
#include "catalogue/grouptree.h"

#include "foundation/cp1254.h"
#include "foundation/text.h"

using namespace Qt::StringLiterals;

namespace catalogue
{

QString GroupTree::fileName(int language)
{
    // Only 1 selects the English file; any other value gives the Turkish one.
    return language == 1 ? u"grupeng.tre"_s : u"grup.tre"_s;
}

bool GroupTree::load(const QString &path)
{
    // A final line break ends the last line; it opens no node.
    const std::optional<QStringList> lines = cp1254::readLines(path);
    if (!lines)
        return false;
    parse(*lines);
    return true;
}

void GroupTree::parse(const QStringList &lines)
{
    m_nodes.clear();
    int previousDepth = -1;
    for (const QString &line : lines) {
        // Blank lines are skipped and leave previousDepth unchanged.
        if (line.trimmed().isEmpty())
            continue;
        int indent = 0;
        // A tab and a space each count as one level of indent.
        while (indent < line.size() &&
               (line.at(indent) == QLatin1Char('\t') || line.at(indent) == QLatin1Char(' ')))
            ++indent;
        // A node is at most one level below the one before it.
        const int depth = qMin(indent, previousDepth + 1);
        previousDepth = depth;
        GroupTreeNode node;
        node.depth = depth;
        const QString rest = line.mid(indent);
        const qsizetype sep = rest.indexOf(QChar(0x01));
        if (sep < 0) {
            node.caption = rest;
        } else {
            // Text before 0x01 is the code, cut to 10 characters; a line without 0x01 has an empty
            // code.
            node.code = rest.left(sep).left(kGroupCodeLength);
            node.caption = rest.mid(sep + 1);
        }
        m_nodes.append(node);
    }
}

int GroupTree::parentOf(int index) const
{
    if (index <= 0 || index >= count())
        return -1;
    const int depth = m_nodes.at(index).depth;
    // The nearest earlier node with a smaller depth is the parent; node 0 is always at the top.
    for (int i = index - 1; i >= 0; --i) {
        if (m_nodes.at(i).depth < depth)
            return i;
    }
    return -1;
}

int GroupTree::indexOfCode(const QString &code) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_nodes.at(i).code == code)
            return i;
    }
    return -1;
}

int GroupTree::findCaption(const QString &text) const
{
    if (text.isEmpty())
        return -1;
    // Both sides upper-cased the Turkish way (i/İ, ı/I), as the product
    // finders compare.
    const QString wanted = toTurkishUpper(text);
    // Linear scan that upper-cases each caption on every call; the first match in tree order wins.
    for (int i = 0; i < count(); ++i) {
        if (toTurkishUpper(m_nodes.at(i).caption).startsWith(wanted))
            return i;
    }
    return -1;
}

} // namespace catalogue
