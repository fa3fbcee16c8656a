/*
 * Builds one PDF from several print documents. Each document gets a PageLayouter on margin-free
 * A4, with its header and footer wrapped so that page numbers count through the whole file. All
 * pages are painted into an in-memory QPdfWriter, and withDocumentInfo then appends an incremental
 * update that carries the title and author. writePdfBook turns an empty result or a failed atomic
 * write into a Turkish message.
 */
#include "widgets/pdfbook.h"

#include "platform/atomicfile.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Where a document's pages stand in the whole file.
struct Numbering {
    int offset = 0; // pages before the document
    int total = 0;  // pages of the file
};

// A null decorator stays null. The lambda shares `n`, so offset and total filled in later are seen
// at paint time. For example, the second document of a 7-page file after a 3-page first one draws
// its page p as p + 3, with a page count of 7.
PageDecorator renumbered(const PageDecorator &inner, const std::shared_ptr<const Numbering> &n)
{
    if (!inner)
        return {};
    return [inner, n](QPainter &painter, const PageFrame &frame) {
        PageFrame f = frame;
        f.page += n->offset;
        f.pageCount = n->total;
        inner(painter, f);
    };
}

// A text string of a PDF dictionary: UTF-16 big-endian with its byte order
// mark, written in hex, so that any text (Turkish letters, brackets) is safe.
QByteArray pdfText(const QString &text)
{
    // Each UTF-16 unit becomes four upper-case hex digits; "Ağ" gives "<FEFF0041011F>". A
    // character outside the BMP is already two units in a QString.
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// The integer after `key` in a dictionary's text, or -1.
qint64 intAfter(const QByteArray &dict, const QByteArray &key)
{
    // The key is regex-escaped and the first match wins; "/Size 42" gives 42.
    const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(key)) +
                                uR"(\s+(\d+))"_s);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// The object reference ("12 0") after `key`, or empty.
QByteArray referenceAfter(const QByteArray &dict, const QByteArray &key)
{
    const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(key)) +
                                uR"(\s+(\d+\s+\d+)\s+R)"_s);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

} // namespace

QByteArray withDocumentInfo(const QByteArray &pdf, const PdfProperties &properties)
{
    // The last trailer and startxref belong to the newest update of the file.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    // A file without a "trailer" keyword, or one whose startxref comes before it, is returned
    // unchanged.
    if (trailerAt < 0 || startAt < trailerAt)
        return pdf;
    const QByteArray trailer = pdf.mid(trailerAt, startAt - trailerAt);
    const qint64 size = intAfter(trailer, "/Size");
    const QByteArray root = referenceAfter(trailer, "/Root");
    // The offset of the newest cross-reference section, which becomes /Prev below.
    const qint64 previous = intAfter(pdf.mid(startAt), "startxref");
    if (size <= 0 || root.isEmpty() || previous < 0)
        return pdf;

    // The old information's entries are kept; title and author are replaced.
    QByteArray entries;
    const QByteArray info = referenceAfter(trailer, "/Info");
    if (!info.isEmpty()) {
        // Only the object number is used, searched at a line start as "N 0 obj".
        const QByteArray head = info.split(' ').constFirst() + " 0 obj";
        qsizetype at = pdf.indexOf("\n" + head);
        if (at >= 0) {
            at = pdf.indexOf("<<", at);
            const qsizetype end = pdf.indexOf("endobj", at);
            const qsizetype close = end < 0 ? -1 : pdf.lastIndexOf(">>", end);
            // The entries are the text between the first "<<" after the object header and the last
            // ">>" before its endobj.
            if (at >= 0 && close > at)
                entries = pdf.mid(at + 2, close - at - 2);
        }
    }
    // Strip the two keys with their values (a hex or a bracketed string).
    for (const QByteArray &key : {QByteArray("/Title"), QByteArray("/Author")}) {
        qsizetype k;
        // Every occurrence of the key is removed, not only the first.
        while ((k = entries.indexOf(key)) >= 0) {
            qsizetype v = k + key.size();
            while (v < entries.size() && (entries.at(v) == ' ' || entries.at(v) == '\n' ||
                                          entries.at(v) == '\r'))
                ++v;
            qsizetype e = v;
            // A hex string ends at the first '>'. A bracketed string ends where the bracket depth
            // returns to zero; a backslash skips the next byte.
            if (v < entries.size() && entries.at(v) == '<') {
                e = entries.indexOf('>', v);
            } else if (v < entries.size() && entries.at(v) == '(') {
                int depth = 0;
                for (e = v; e < entries.size(); ++e) {
                    const char c = entries.at(e);
                    if (c == '\\') {
                        ++e;
                    } else if (c == '(') {
                        ++depth;
                    } else if (c == ')' && --depth == 0) {
                        break;
                    }
                }
            }
            // A missing '>' gives -1 and an unbalanced string runs to the end; either way the PDF
            // is returned unchanged.
            if (e < 0 || e >= entries.size())
                return pdf;
            entries.remove(k, e + 1 - k);
        }
    }

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // The new info object takes number `size`, the first unused one; its byte offset goes into the
    // cross-reference entry.
    const qint64 objectAt = out.size();
    out += QByteArray::number(size) + " 0 obj\n<<\n/Title " + pdfText(properties.title) +
           "\n/Author " + pdfText(properties.author) + "\n" + entries.trimmed() +
           "\n>>\nendobj\n";
    const qint64 xrefAt = out.size();
    // One entry of 20 bytes including " \n": with size 12 and the object at byte 5000 this is
    // "xref\n12 1\n0000005000 00000 n \n".
    out += "xref\n" + QByteArray::number(size) + " 1\n" +
           QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    // /Size grows by one, and /Prev chains the old cross-reference so that readers still find
    // every earlier object.
    out += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Root " + root +
           " R\n/Info " + QByteArray::number(size) + " 0 R\n/Prev " +
           QByteArray::number(previous) + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
           "\n%%EOF\n";
    return out;
}

QByteArray pdfBook(const QList<PrintDocument> &documents, const PdfProperties &properties)
{
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    std::vector<std::unique_ptr<PageLayouter>> books;
    std::vector<std::shared_ptr<Numbering>> numbers;
    int total = 0;
    for (const PrintDocument &doc : documents) {
        auto n = std::make_shared<Numbering>();
        PrintDocument d = doc;
        // The wrappers are made before `n` is filled, because the page count is known only once
        // the layouter exists.
        d.header = renumbered(doc.header, n);
        d.footer = renumbered(doc.footer, n);
        books.push_back(std::make_unique<PageLayouter>(d, a4));
        n->offset = total;
        total += books.back()->pageCount();
        numbers.push_back(n);
    }
    // No pages gives an empty array, which writePdfBook reports as no pages to print.
    if (total == 0)
        return {};
    // The total is known only after every document has been laid out.
    for (const std::shared_ptr<Numbering> &n : numbers)
        n->total = total;

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(properties.title);
        writer.setCreator(u"ORVAK"_s);
        writer.setResolution(300);
        writer.setPageLayout(a4);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        // A painter that cannot begin also yields an empty array, which writePdfBook reports as
        // having no pages.
        if (!painter.begin(&writer))
            return {};
        const double dpi = writer.logicalDpiY();
        bool first = true;
        for (const std::unique_ptr<PageLayouter> &book : books) {
            for (int i = 0; i < book->pageCount(); ++i) {
                // The writer starts with one page, so a new page is added only between pages.
                if (!first)
                    writer.newPage();
                first = false;
                book->paintPage(painter, i, dpi);
            }
        }
        painter.end();
    }
    return withDocumentInfo(bytes, properties);
}

bool writePdfBook(const QString &path, const QList<PrintDocument> &documents,
                  const PdfProperties &properties, QString *error)
{
    const QByteArray bytes = pdfBook(documents, properties);
    QString reason;
    // An empty result gets the no-pages message; otherwise the reason is whatever
    // writeFileAtomically reports.
    if (bytes.isEmpty())
        reason = u"Seçilen belgelerde yazdırılacak sayfa yok."_s;
    else if (writeFileAtomically(path, bytes, &reason))
        return true;
    if (error)
        *error = u"\"%1\" dosyası yazılamadı.\r\n\r\n%2"_s.arg(QDir::toNativeSeparators(path), reason);
    return false;
}
