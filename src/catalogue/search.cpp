/*
 * Runs the catalogue word search and builds its HTML results page. startSearch trims the text and
 * records it in the drop-down history. runSearch opens the source, attaches the word index before
 * the read scope begins, and runs one query over groups and products that uses the expression
 * built by matchExpression. It then writes the rows as links, and on any failure it returns only
 * the error text.
 */
#include "catalogue/search.h"

#include "catalogue/pagewriter.h"
#include "foundation/store/wordindex.h"
#include "foundation/text.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace catalogue
{

QString startSearch(QStringList &dropDownItems, const QString &text)
{
    const QString words = text.trimmed();
    if (words.isEmpty())
        return QString();
    // A repeated search is put first again, and any earlier copy stays in the list.
    dropDownItems.prepend(words);
    while (dropDownItems.size() > kSearchHistorySize)
        dropDownItems.removeLast();
    return words;
}

QString searchFold(const QString &text)
{
    return store::searchFold(text);
}

namespace
{

// The match expression for the words: every word a quoted phrase, all of
// them in the same field. Words without a letter or digit are left out;
// control characters (a NUL ends the engine's phrase) separate words.
QString matchExpression(const QString &words, int language)
{
    QStringList phrases;
    const QStringList parts = words.split(
        QRegularExpression(u"[\\s\\x{0}-\\x{1f}]+"_s), Qt::SkipEmptyParts);
    // Example: "Vida* m8" gives ("vida" * AND "m8"), so both words must occur, the first as a
    // prefix.
    for (QString word : parts) {
        bool prefix = false;
        while (word.endsWith(QLatin1Char('*'))) {
            word.chop(1);
            prefix = true;
        }
        const QString folded = searchFold(word);
        if (!std::any_of(folded.begin(), folded.end(),
                         [](QChar c) { return c.isLetterOrNumber(); }))
            continue;
        QString phrase = folded;
        // A quote inside a word is doubled so that it cannot end the quoted phrase early.
        phrase.replace(QLatin1Char('"'), u"\"\""_s);
        phrases << QLatin1Char('"') + phrase + QLatin1Char('"') +
                       (prefix ? u" *"_s : QString());
    }
    if (phrases.isEmpty())
        return QString();
    const QString all = QLatin1Char('(') + phrases.join(u" AND "_s) + QLatin1Char(')');
    const QStringList columns =
        language == English
            ? QStringList{u"ename"_s, u"edesc"_s, u"code"_s}
            : QStringList{u"tname"_s, u"tdesc"_s, u"code"_s};
    QStringList alternatives;
    // Each column gets the full AND group, so every word must match within one field, and a row
    // matches through any of its three fields.
    for (const QString &c : columns)
        alternatives << u"({%1} : %2)"_s.arg(c, all);
    return alternatives.join(u" OR "_s);
}

} // namespace

SearchResult runSearch(CatalogueSource &source, const PageContext &ctx, const QString &words,
                       const std::function<void(const QString &)> &info)
{
    SearchResult result;
    if (info)
        info(u"["_s + words + u"] için arama yapılıyor..."_s);
    QString shown = words;
    // Double quotes become single quotes both in the words that are matched and in the words
    // echoed on the page.
    shown.replace(QLatin1Char('"'), QLatin1Char('\''));
    ProgressScope progress(ctx.progress);
    // The scope hides the bar on every return path, including the failure ones.
    progress.start(100);

    // Any language other than English is searched and shown as Turkish.
    const int lang = ctx.language == English ? English : Turkish;
    struct Row {
        int kind;
        QString code;
        QString name;
        QString description;
    };
    QList<Row> rows;
    bool failed = false;
    CatalogueStore &store = source.store();
    StoreError openError;
    if (!source.open(&openError)) {
        failed = true;
        result.error = openError.message;
    } else {
        // An empty expression (no word with a letter or digit) runs no query and is not a failure,
        // so the page reports that nothing was found.
        const QString match = matchExpression(shown, lang);
        // The index is attached (or made) before the read transaction begins:
        // files are attached only outside one.
        const QString schema = match.isEmpty() ? QString() : store::useWordIndex(store, &result.error);
        if (!match.isEmpty() && schema.isEmpty())
            failed = true;
        CatalogueSource::ReadScope read(source);
        progress.setPosition(50);
        if (!match.isEmpty() && !failed) {
            // Field names are the program's choice by language; the words
            // only travel as the bound match expression.
            const QString name = lang == English ? u"ETANIM"_s : u"TANIM"_s;
            const QString desc = lang == English ? u"EACK"_s : u"ACIKLAMA"_s;
            // The same expression is bound twice, once per index. Groups must have ENG set to 1,
            // and products need a name in the language's field. Rows sort by kind (groups first),
            // then name, then rowid.
            const QString sql =
                u"SELECT 1 AS Nereden, CAST(g.KOD AS TEXT) AS Kod, g.%1 AS Ad, g.%2, "
                "g.rowid FROM gruplar.GRUPLAR g WHERE g.ENG = 1 AND g.rowid IN "
                "(SELECT rowid FROM %3.catalogue_group_words WHERE "
                "catalogue_group_words MATCH ?) "
                "UNION ALL "
                "SELECT 2, u.KOD, u.%1, u.%2, u.rowid FROM urunler.URUNLER u "
                "WHERE u.%1 <> '' AND u.rowid IN (SELECT rowid FROM "
                "%3.catalogue_product_words WHERE catalogue_product_words MATCH ?) "
                "ORDER BY 1, 3, 5"_s.arg(name, desc, schema);
            store::Statement st(store.db(), sql);
            st.bind(1, match);
            st.bind(2, match);
            while (st.next())
                rows.append({int(st.integer(0)), st.text(1), st.text(2), st.text(3)});
            // On failure the partial rows are dropped and `lines` stays empty, so callers tell a
            // failure apart by the missing page.
            if (!st.isValid() || st.failed()) {
                failed = true;
                result.error = store.db().lastErrorText();
                rows.clear();
            }
        }
    }

    if (!failed) {
        // The words are shown as typed, never read as markup.
        const QString echoed = shown.toHtmlEscaped();
        QStringList &out = result.lines;
        out << u"<html>"_s << u"<head>"_s
            << u"<title>ORVAK Arama Sonuçları</title>"_s
            << u"<META http-equiv=\"Content-Type\" content=\"text/html; charset="_s +
                   pageCharset(lang) + u"\">"_s
            << u"<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\""_s +
                   ctx.dataFolder + u"search.css\">"_s
            << u"</head>"_s << u"<body>"_s;
        if (rows.isEmpty()) {
            out << u"<p><font size=\"+1\">["_s + echoed +
                       u"] için hiç bir kayıt bulunamadı.</font></p>"_s;
        } else {
            out << u"<p><font size=\"+1\">["_s + echoed + u"] için "_s +
                       QString::number(rows.size()) + u" kayıt bulundu.</font></p>"_s
                << u"<TABLE BORDER=\"0\" CELLPADDING=\"5\">"_s;
            for (const Row &row : std::as_const(rows)) {
                out << u"<tr>"_s;
                const bool group = row.kind == 1;
                out << u"<TD class=\"td1\"><img src=\""_s + ctx.dataFolder +
                           (group ? u"head00.gif"_s : u"head02.gif"_s) +
                           u"\" border=\"0\" alt=\"\"></TD>"_s;
                const QString code = row.code.toHtmlEscaped();
                const QString label =
                    !group && row.name.trimmed().isEmpty() ? code : htmlName(row.name);
                // fillFormat fills the slots in one pass, so a name that contains "%s" is never
                // filled again. The "[G]" or "[U]" prefix plus the code form the link target.
                out << fillFormat(
                    u"<td><a href=\"%s%s\">%s</a>"_s,
                    {group ? u"[G]"_s : u"[U]"_s, code, label});
                const QString description = row.description.trimmed();
                if (!description.isEmpty())
                    out << fillFormat(u"<p class=\"p1\">%s</p>"_s,
                                      {htmlText(description)});
                out << u"</td>"_s << u"</tr>"_s;
            }
            out << u"</table>"_s;
        }
        out << u"</BODY>"_s << u"</HTML>"_s;
        // `count` is set only for a successful query and stays 0 after a failure.
        result.count = int(rows.size());
    }
    if (info)
        info(u"Sorgulama işlemi tamamlandı."_s);
    return result;
}

} // namespace catalogue
