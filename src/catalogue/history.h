#pragma once

#include <QString>
#include <QStringList>

// The navigation history of the catalogue browser: the pages the dealer
// visited, with back, forward and a list window.
namespace catalogue
{

enum class HistoryKind {
    Groups = 0,      // the tree's root node; key "0"
    AllProducts = 1, // key "0"
    Group = 2,       // key: absolute tree node index
    Product = 3,     // key: product code
    Search = 4,      // key: the search words
    NewProducts = 6, // key "0"
};

// One line of the history list: one character whose code is kind + 1, the
// key, the character 0x01 and the caption.
struct HistoryEntry {
    HistoryKind kind = HistoryKind::Groups;
    QString key;
    QString caption;

    QString encode() const;
    // False for a line that does not start with a known kind character.
    static bool decode(const QString &line, HistoryEntry *entry);
    // The caption as the list window shows it (a search row names its words).
    QString displayText() const;
};

class NavigationHistory
{
public:
    // At most this many entries are kept; the oldest goes first.
    static constexpr int kMaxEntries = 51;

    // Appends the entry at the end (also when the selection is not on the
    // last entry) and selects it; does nothing while replaying.
    void add(HistoryKind kind, const QString &key, const QString &caption);

    int count() const { return int(m_lines.size()); }
    int selected() const { return m_selected; }
    const QStringList &lines() const { return m_lines; }
    HistoryEntry entry(int index) const;

    bool canGoBack() const { return !m_lines.isEmpty() && m_selected > 0; }
    bool canGoForward() const { return m_selected < count() - 1; }
    bool canShowList() const { return !m_lines.isEmpty(); }

    // Select the previous / next entry; false (nothing changed) at the ends.
    bool back();
    bool forward();
    // Selects an entry of the list window; false for an index outside.
    bool select(int index);
    // The HTML window was closed: the selection moves one entry back, nothing
    // is replayed.
    void stepBack();

    bool isRecording() const { return m_recording; }

    // Switches recording off for its lifetime (while an entry is replayed);
    // recording is on again afterwards, also when the replay fails.
    class ReplayScope
    {
    public:
        explicit ReplayScope(NavigationHistory &history)
            : m_history(history), m_was(history.m_recording)
        {
            m_history.m_recording = false;
        }
        ~ReplayScope() { m_history.m_recording = m_was; }
        ReplayScope(const ReplayScope &) = delete;
        ReplayScope &operator=(const ReplayScope &) = delete;

    private:
        NavigationHistory &m_history;
        bool m_was;
    };

private:
    QStringList m_lines;
    int m_selected = -1;
    bool m_recording = true;
};

} // namespace catalogue
