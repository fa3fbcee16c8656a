// Documents bound into one PDF file, read back with poppler: A4 pages, page
// numbers through the whole file, embedded fonts that give back Turkish
// letters, title and author, and files that are written whole or not at all.
#include "support/popplertext.h"
#include "widgets/pdfbook.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QString kLetters = QString::fromUtf8("ĞÜŞİÖÇ ğüşıöç");

// A document of `paragraphs` paragraphs whose footer says "Sayfa N / M".
PrintDocument numberedDocument(const QString &name, int paragraphs)
{
    PrintDocument d;
    d.lines << "<HTML><BODY>";
    for (int i = 1; i <= paragraphs; ++i)
        d.lines << QString("<p>%1 paragraf %2: %3</p>").arg(name).arg(i).arg(kLetters);
    d.lines << "</BODY></HTML>";
    d.footer = [](QPainter &p, const PageFrame &f) {
        p.drawText(f.footer, Qt::AlignCenter,
                   QString("Sayfa %1 / %2").arg(f.page).arg(f.pageCount));
    };
    return d;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPdfBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(popplerInstalled(), "poppler-utils (pdfinfo, pdffonts, pdftotext) is needed");
    }

    // A long document and a short one: their pages follow each other and are
    // numbered through the file.
    void documentsFollowEachOther()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kitap.pdf");
        const PdfProperties props{QString::fromUtf8("Havuz Teklifi - Şükrü (Öz) Çağ"),
                                  QString::fromUtf8("Güneş Havuz Ltd. Şti.")};
        QString error;
        QVERIFY2(writePdfBook(path, {numberedDocument("Birinci", 120), numberedDocument("İkinci", 3)},
                              props, &error),
                 qPrintable(error));
        const PdfReadBack pdf = readPdf(path);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        QVERIFY(pdf.pageCount() >= 3);
        QVERIFY2(pdf.info.value("Page size").contains("(A4)"), qPrintable(pdf.info.value("Page size")));
        QCOMPARE(pdf.info.value("Title"), props.title);
        QCOMPARE(pdf.info.value("Author"), props.author);
        QVERIFY(!pdf.fonts.isEmpty());
        QVERIFY2(pdf.fontsNotEmbedded.isEmpty(), qPrintable(pdf.fontsNotEmbedded.join('\n')));

        const int n = pdf.pageCount();
        for (int page = 1; page <= n; ++page)
            QVERIFY2(pdf.pages.at(page - 1).contains(QString("Sayfa %1 / %2").arg(page).arg(n)),
                     qPrintable(pdf.pages.at(page - 1)));
        // The second document starts on a page of its own, the last one.
        QVERIFY(!pdf.pages.at(n - 2).contains(QString::fromUtf8("İkinci")));
        QVERIFY(pdf.pages.at(n - 1).contains(QString::fromUtf8("İkinci paragraf 3: ") + kLetters));
        QVERIFY(pdf.pages.at(0).contains(QString::fromUtf8("Birinci paragraf 1: ") + kLetters));
    }

    // Nothing to print, or a folder that does not exist: false with a reason,
    // and an older file stays as it was.
    void failuresLeaveNoFile()
    {
        QTemporaryDir dir;
        const QString old = dir.filePath("eski.pdf");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("eski içerik");
        }
        QString error;
        QVERIFY(!writePdfBook(old, {}, {}, &error));
        QVERIFY(error.contains(QString::fromUtf8("yazılamadı")));
        QCOMPARE(readAll(old), QByteArray("eski içerik"));

        const QString missing = dir.filePath("yok/teklif.pdf");
        error.clear();
        QVERIFY(!writePdfBook(missing, {numberedDocument("Bir", 2)}, {}, &error));
        QVERIFY(error.contains(QString::fromUtf8("yazılamadı")));
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"eski.pdf"});
    }

    // Bytes without a trailer are handed back as they are.
    void foreignBytesStayAsTheyAre()
    {
        QCOMPARE(withDocumentInfo("not a pdf", {"t", "a"}), QByteArray("not a pdf"));
        QCOMPARE(withDocumentInfo("trailer << >> startxref\nx", {"t", "a"}),
                 QByteArray("trailer << >> startxref\nx"));
    }
};

QTEST_MAIN(TestPdfBook)
#include "test_pdfbook.moc"
