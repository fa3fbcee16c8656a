#pragma once

#include <QList>
#include <QString>

// The group tree of the catalogue browser, read from the tree file of the
// data folder ("grup.tre", English "grupeng.tre"): one line per node in tree
// order; the leading tabs or spaces give the depth, the rest is the group
// code, the character 0x01 and the caption.
namespace catalogue
{

constexpr int kGroupCodeLength = 10;

struct GroupTreeNode {
    int depth = 0;
    QString code; // at most 10 characters
    QString caption;

    // Levels 0 and 1 are drawn bold.
    bool bold() const { return depth <= 1; }
    // Picture of the node: depth + 2 for depths 0 to 2, 4 for deeper nodes.
    int imageIndex() const { return depth <= 2 ? depth + 2 : 4; }
    static constexpr int kSelectedImageIndex = 5;
};

class GroupTree
{
public:
    // The tree file's name for the catalogue language (0 Turkish, 1 English).
    static QString fileName(int language);

    // Reads the file (Windows-1254); false when it cannot be read.
    bool load(const QString &path);
    // Reads lines already decoded.
    void parse(const QStringList &lines);
    void clear() { m_nodes.clear(); }

    const QList<GroupTreeNode> &nodes() const { return m_nodes; }
    int count() const { return int(m_nodes.size()); }
    // The parent's absolute index; -1 for a top node or an invalid index.
    int parentOf(int index) const;

    // Absolute index of the first node whose code equals `code`; -1 when none.
    int indexOfCode(const QString &code) const;
    // Absolute index of the first node whose caption starts with `text`,
    // both upper-cased the Turkish way; -1 for no match or empty text.
    int findCaption(const QString &text) const;

private:
    QList<GroupTreeNode> m_nodes;
};

} // namespace catalogue
