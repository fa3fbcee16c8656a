/*
 * Reads a PDF back by running poppler's pdfinfo, pdffonts and pdftotext in turn through run, and
 * fills a PdfReadBack from their output. pdfinfo must come first because its "Pages" value sets
 * how far the per-page pdftotext loop runs. The first tool that fails ends the read, leaving ok
 * false and its message in error.
 */
#include "support/popplertext.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace
{

// Waits up to 60 s. A timeout, a crash or a non-zero exit counts as failure, and error then holds
// the tool's standard error followed by QProcess's error text.
bool run(const QString &tool, const QStringList &args, QString &out, QString &error)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(tool), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        error = tool + u": "_s + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return false;
    }
    out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

} // namespace

bool popplerInstalled()
{
    for (const char *tool : {"pdfinfo", "pdffonts", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

PdfReadBack readPdf(const QString &path)
{
    PdfReadBack r;
    QString out;
    if (!run(u"pdfinfo"_s, {u"-enc"_s, u"UTF-8"_s, path}, out, r.error))
        return r;
    for (const QString &line : out.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        // Requiring colon > 0 skips lines that have no key. The value keeps any later colons, so
        // "Creator: a: b" gives the value "a: b".
        if (colon > 0)
            r.info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    if (!run(u"pdffonts"_s, {path}, out, r.error))
        return r;
    // Columns: name, type, encoding, emb, sub, uni, object ID; the three
    // yes/no columns come before the object number and generation.
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // mid(2) drops the heading and its dashed rule. The embedded flag is counted fifth from the
    // right because font names and types can contain spaces. A line with fewer than five columns
    // is listed as not embedded.
    for (const QString &line : lines.mid(2)) {
        r.fonts << line;
        const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
        if (cols.size() < 5 || cols.at(cols.size() - 5) != u"yes"_s)
            r.fontsNotEmbedded << line;
    }
    for (int page = 1; page <= r.pageCount(); ++page) {
        if (!run(u"pdftotext"_s,
                 {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), u"-enc"_s,
                  u"UTF-8"_s, path, u"-"_s},
                 out, r.error))
            return r;
        // pdftotext runs once per page so that each page's text stays separate. NFKC normalization
        // turns ligature characters into their separate letters.
        r.pages << out.normalized(QString::NormalizationForm_KC);
    }
    r.ok = true;
    return r;
}
