#include "catalogue/search.h"

#include "catalogue/pagewriter.h"
#include "foundation/text.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <sqlite3.h>

namespace catalogue
{

QString startSearch(QStringList &dropDownItems, const QString &text)
{
    const QString words = text.trimmed();
    if (words.isEmpty())
        return QString();
    dropDownItems.prepend(words);
    while (dropDownItems.size() > kSearchHistorySize)
        dropDownItems.removeLast();
    return words;
}

QString searchFold(const QString &text)
{
    QString folded = toTurkishLower(text);
    folded.replace(QChar(0x0131), QLatin1Char('i'));
    return folded;
}

namespace
{

// The word index lives in the connection's temporary schema, one table for
// the groups and one for the products, each keyed by the row's rowid. It is
// rebuilt when the group or product table has changed since it was built.
// The tables keep no copy of the texts: the matches are read from the
// catalogue tables themselves.
const char *const kIndexTables[] = {"catalogue_group_words", "catalogue_product_words"};

QString stateOf(CatalogueStore &store)
{
    QStringList parts;
    for (const char *table : {"GRUPLAR", "URUNLER"}) {
        const store::TableDef *def = store::tableDef(QString::fromLatin1(table));
        store::Statement st(store.db(),
                            QStringLiteral("PRAGMA \"%1\".data_version").arg(def->schemaName()));
        parts << (st.next() ? st.value(0).toString() : QStringLiteral("-"));
        const QFileInfo file(store.tablePath(*def));
        parts << QString::number(file.size())
              << QString::number(file.lastModified().toMSecsSinceEpoch());
    }
    parts << QString::number(sqlite3_total_changes64(store.db().handle()));
    return parts.join(QLatin1Char(';'));
}

// The state each connection's index was built at. A connection opened anew
// has no index tables, whatever its address.
QHash<const sqlite3 *, QString> &indexStates()
{
    static QHash<const sqlite3 *, QString> states;
    return states;
}

bool indexIsCurrent(CatalogueStore &store, const QString &state)
{
    store::Statement exists(store.db(), QStringLiteral("SELECT count(*) FROM temp.sqlite_master "
                                                       "WHERE name IN (?, ?)"));
    exists.bind(1, QString::fromLatin1(kIndexTables[0]));
    exists.bind(2, QString::fromLatin1(kIndexTables[1]));
    if (!exists.next() || exists.value(0).toInt() != 2)
        return false;
    return indexStates().value(store.db().handle()) == state;
}

bool buildIndex(CatalogueStore &store, QString *error)
{
    store::SqliteDb &db = store.db();
    auto fail = [&]() {
        if (error)
            *error = db.lastErrorText();
        db.exec(QStringLiteral("ROLLBACK TO catalogue_words; RELEASE catalogue_words"));
        return false;
    };
    if (!db.exec(QStringLiteral("SAVEPOINT catalogue_words")))
        return fail();
    for (const char *table : kIndexTables) {
        const QStringList setup{
            QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(table)),
            QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING fts5(tname, tdesc, ename, edesc, "
                           "code, content = '', tokenize = 'unicode61 remove_diacritics 0')")
                .arg(QLatin1String(table)),
        };
        for (const QString &sql : setup)
            if (!db.exec(sql))
                return fail();
    }
    // Groups have no code to search; products are also found by theirs.
    const struct {
        const char *table;
        const char *source;
    } sources[] = {
        {kIndexTables[0], "SELECT rowid, TANIM, ACIKLAMA, ETANIM, EACK, '' FROM gruplar.GRUPLAR"},
        {kIndexTables[1], "SELECT rowid, TANIM, ACIKLAMA, ETANIM, EACK, KOD FROM urunler.URUNLER"},
    };
    for (const auto &source : sources) {
        store::Statement insert(db, QStringLiteral("INSERT INTO temp.%1(rowid, tname, tdesc, "
                                                   "ename, edesc, code) VALUES (?,?,?,?,?,?)")
                                        .arg(QLatin1String(source.table)));
        store::Statement rows(db, QString::fromLatin1(source.source));
        while (rows.next()) {
            insert.reset();
            insert.bind(1, rows.integer(0));
            for (int column = 1; column <= 5; ++column)
                insert.bind(column + 1, searchFold(rows.text(column)));
            if (!insert.run())
                return fail();
        }
        if (rows.failed())
            return fail();
    }
    if (!db.exec(QStringLiteral("RELEASE catalogue_words")))
        return fail();
    return true;
}

// The match expression for the words: every word a quoted phrase, all of
// them in the same field. Words without a letter or digit are left out;
// control characters (a NUL ends the engine's phrase) separate words.
QString matchExpression(const QString &words, int language)
{
    QStringList phrases;
    const QStringList parts = words.split(
        QRegularExpression(QStringLiteral("[\\s\\x{0}-\\x{1f}]+")), Qt::SkipEmptyParts);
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
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrases << QLatin1Char('"') + phrase + QLatin1Char('"') +
                       (prefix ? QStringLiteral(" *") : QString());
    }
    if (phrases.isEmpty())
        return QString();
    const QString all = QLatin1Char('(') + phrases.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    const QStringList columns =
        language == English
            ? QStringList{QStringLiteral("ename"), QStringLiteral("edesc"), QStringLiteral("code")}
            : QStringList{QStringLiteral("tname"), QStringLiteral("tdesc"), QStringLiteral("code")};
    QStringList alternatives;
    for (const QString &c : columns)
        alternatives << QStringLiteral("({%1} : %2)").arg(c, all);
    return alternatives.join(QStringLiteral(" OR "));
}

} // namespace

SearchResult runSearch(CatalogueSource &source, const PageContext &ctx, const QString &words,
                       const std::function<void(const QString &)> &info)
{
    SearchResult result;
    if (info)
        info(QStringLiteral("[") + words + QStringLiteral("] için arama yapılıyor..."));
    QString shown = words;
    shown.replace(QLatin1Char('"'), QLatin1Char('\''));
    ProgressScope progress(ctx.progress);
    progress.start(100);

    const int lang = ctx.language == English ? English : Turkish;
    struct Row {
        int kind;
        QString code;
        QString name;
        QString description;
    };
    QList<Row> rows;
    bool failed = false;
    bool rebuilt = false;
    CatalogueStore &store = source.store();
    StoreError openError;
    if (!source.open(&openError)) {
        failed = true;
        result.error = openError.message;
    } else {
        CatalogueSource::ReadScope read(source);
        const QString match = matchExpression(shown, lang);
        if (!match.isEmpty()) {
            if (!indexIsCurrent(store, stateOf(store))) {
                rebuilt = true;
                failed = !buildIndex(store, &result.error);
            }
            progress.setPosition(50);
            if (!failed) {
                // Field names are the program's choice by language; the words
                // only travel as the bound match expression.
                const QString name =
                    lang == English ? QStringLiteral("ETANIM") : QStringLiteral("TANIM");
                const QString desc =
                    lang == English ? QStringLiteral("EACK") : QStringLiteral("ACIKLAMA");
                const QString sql =
                    QStringLiteral(
                        "SELECT 1 AS Nereden, CAST(g.KOD AS TEXT) AS Kod, g.%1 AS Ad, g.%2, "
                        "g.rowid FROM gruplar.GRUPLAR g WHERE g.ENG = 1 AND g.rowid IN "
                        "(SELECT rowid FROM temp.catalogue_group_words WHERE "
                        "catalogue_group_words MATCH ?) "
                        "UNION ALL "
                        "SELECT 2, u.KOD, u.%1, u.%2, u.rowid FROM urunler.URUNLER u "
                        "WHERE u.%1 <> '' AND u.rowid IN (SELECT rowid FROM "
                        "temp.catalogue_product_words WHERE catalogue_product_words MATCH ?) "
                        "ORDER BY 1, 3, 5")
                        .arg(name, desc);
                store::Statement st(store.db(), sql);
                st.bind(1, match);
                st.bind(2, match);
                while (st.next())
                    rows.append({int(st.integer(0)), st.text(1), st.text(2), st.text(3)});
                if (!st.isValid() || st.failed()) {
                    failed = true;
                    result.error = store.db().lastErrorText();
                    rows.clear();
                }
            }
        }
    }

    // The state is taken once the index is committed: the word index writes
    // its own tables then, and those writes count as changes too.
    if (rebuilt && !failed)
        indexStates().insert(store.db().handle(), stateOf(store));

    if (!failed) {
        QStringList &out = result.lines;
        out << QStringLiteral("<html>") << QStringLiteral("<head>")
            << QStringLiteral("<title>ORVAK Arama Sonuçları</title>")
            << QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=") +
                   pageCharset(lang) + QStringLiteral("\">")
            << QStringLiteral("<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"") +
                   ctx.dataFolder + QStringLiteral("search.css\">")
            << QStringLiteral("</head>") << QStringLiteral("<body>");
        if (rows.isEmpty()) {
            out << QStringLiteral("<p><font size=\"+1\">[") + shown +
                       QStringLiteral("] için hiç bir kayıt bulunamadı.</font></p>");
        } else {
            out << QStringLiteral("<p><font size=\"+1\">[") + shown + QStringLiteral("] için ") +
                       QString::number(rows.size()) + QStringLiteral(" kayıt bulundu.</font></p>")
                << QStringLiteral("<TABLE BORDER=\"0\" CELLPADDING=\"5\">");
            for (const Row &row : std::as_const(rows)) {
                out << QStringLiteral("<tr>");
                const bool group = row.kind == 1;
                out << QStringLiteral("<TD class=\"td1\"><img src=\"") + ctx.dataFolder +
                           (group ? QStringLiteral("head00.gif") : QStringLiteral("head02.gif")) +
                           QStringLiteral("\" border=\"0\" alt=\"\"></TD>");
                const QString label =
                    !group && row.name.trimmed().isEmpty() ? row.code : htmlName(row.name);
                out << fillFormat(
                    QStringLiteral("<td><a href=\"%s%s\">%s</a>"),
                    {group ? QStringLiteral("[G]") : QStringLiteral("[U]"), row.code, label});
                const QString description = row.description.trimmed();
                if (!description.isEmpty())
                    out << fillFormat(QStringLiteral("<p class=\"p1\">%s</p>"),
                                      {htmlText(description)});
                out << QStringLiteral("</td>") << QStringLiteral("</tr>");
            }
            out << QStringLiteral("</table>");
        }
        out << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
        result.count = int(rows.size());
    }
    if (info)
        info(QStringLiteral("Sorgulama işlemi tamamlandı."));
    return result;
}

} // namespace catalogue
