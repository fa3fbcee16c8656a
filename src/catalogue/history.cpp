/*
 * Stores navigation history as encoded lines, each with a kind, a key and a caption, and keeps a
 * selected position. add() appends an entry, drops the oldest when the list is full, and selects
 * the new entry. back(), forward(), select() and stepBack() only move the selection; entry()
 * decodes a line when it is read.
 */
#include "catalogue/history.h"

using namespace Qt::StringLiterals;

namespace catalogue
{

namespace
{
const QChar kSeparator(0x01);

bool isKnownKind(int kind)
{
    return (kind >= 0 && kind <= 4) || kind == 6;
}
} // namespace

QString HistoryEntry::encode() const
{
    // The first character is the kind plus one, so kind 0 is never written as character 0; 0x01
    // separates the key from the caption.
    return QChar(int(kind) + 1) + key + kSeparator + caption;
}

bool HistoryEntry::decode(const QString &line, HistoryEntry *entry)
{
    if (line.isEmpty())
        return false;
    // Undoes the +1 of encode(); kind 5 and kinds above 6 are rejected.
    const int kind = line.at(0).unicode() - 1;
    if (!isKnownKind(kind))
        return false;
    const QString rest = line.mid(1);
    const qsizetype sep = rest.indexOf(kSeparator);
    entry->kind = HistoryKind(kind);
    // Without a separator, the whole rest is the key and the caption is empty.
    entry->key = sep < 0 ? rest : rest.left(sep);
    entry->caption = sep < 0 ? QString() : rest.mid(sep + 1);
    return true;
}

QString HistoryEntry::displayText() const
{
    // A search reads as caption, " for " and the quoted key; for example, Search for "pump".
    if (kind == HistoryKind::Search)
        return caption + u" for \""_s + key + QLatin1Char('"');
    return caption;
}

void NavigationHistory::add(HistoryKind kind, const QString &key, const QString &caption)
{
    if (!m_recording)
        return;
    // When full, the oldest entry is dropped. Entries after the selected one are kept, and the
    // selection moves to the new last entry.
    if (m_lines.size() > kMaxEntries - 1)
        m_lines.removeFirst();
    m_lines.append(HistoryEntry{kind, key, caption}.encode());
    m_selected = int(m_lines.size()) - 1;
}

HistoryEntry NavigationHistory::entry(int index) const
{
    HistoryEntry e;
    // An index outside the list gives a default entry.
    if (index >= 0 && index < count())
        HistoryEntry::decode(m_lines.at(index), &e);
    return e;
}

bool NavigationHistory::back()
{
    if (!canGoBack())
        return false;
    --m_selected;
    return true;
}

bool NavigationHistory::forward()
{
    if (!canGoForward())
        return false;
    ++m_selected;
    return true;
}

bool NavigationHistory::select(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_selected = index;
    return true;
}

void NavigationHistory::stepBack()
{
    // Like back() but with no result, and it stays at 0.
    if (m_selected > 0)
        --m_selected;
}

} // namespace catalogue
