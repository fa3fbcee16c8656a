#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace online
{

// The maker's online index: lines "name=value", looked up by the first line
// with the name. Known names: W signature, T date, N number, B title, MA menu
// count, M1.. menus ("type|caption|count"), Mn-k entries, MO offer count,
// O-1.. offers.
class OnlineIndex
{
public:
    static const QString Signature; // "ORVAK Fiyat Listesi"

    OnlineIndex() = default;
    explicit OnlineIndex(const QStringList &lines);

    // Splits a text into lines (CR LF, LF or CR), each cleaned of the blanks
    // around "=".
    static OnlineIndex fromText(const QString &text);
    // " = ", "= " and " =" become "=", in that order.
    static QString cleanLine(const QString &line);
    // The index the program starts with when it has no signed copy: the web
    // site and e-mail links and seventeen ticker texts, dated `today`.
    static QStringList builtInLines(const QString &today, const QString &webSite,
                                    const QString &email);

    const QStringList &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    bool isSigned() const;
    QString value(const QString &name) const;
    // The value as a count: 0 when it is no number or negative, and never more
    // than the index has lines (no count makes a reader loop past them).
    int count(const QString &name) const;
    // A count read from text: 0 when it is no number or negative, at most `max`.
    static int boundedCount(const QString &text, qsizetype max);

    void append(const QStringList &lines);

private:
    void indexLines(qsizetype from);

    QStringList m_lines;
    QHash<QString, qsizetype> m_first; // name -> first line
};

} // namespace online
