// The offer as one PDF file: each document kind read back from a real PDF,
// the documents bound in order, and the two commands of the report toolbar
// (saving beside the offer file, handing the PDF to the mail program).
#include "offers/offerpdffixture.h"
#include "support/fakedialogs.h"
#include "support/fakemailclient.h"
#include "support/popplertext.h"

#include "foundation/numfmt.h"
#include "offers/ui/documentpdfdialog.h"
#include "offers/ui/offerpdf.h"
#include "offers/ui/offerpdfcommands.h"
#include "offers/ui/reportprinter.h"
#include "offers/ui/reporttoolbar.h"
#include "proforma/documentmail.h"
#include "widgets/htmlviewer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace offers;

namespace
{

const QString kLetters = QString::fromUtf8("ğüşıöçĞÜŞİÖÇ");

QString squeezed(QString s)
{
    s.remove(QRegularExpression("\\s"));
    return s;
}

struct Fixture {
    CatalogueFixture catalogue;
    pool::CalculationState state;
    bool ok = false;

    Fixture()
    {
        ok = catalogue.isValid() && fixture::fillPdfCatalogue(catalogue);
        state = fixture::pdfCalculation(catalogue.dataFolder());
    }
    ReportEnvironment env()
    {
        ReportEnvironment e;
        e.dataFolder = catalogue.dataFolder();
        e.catalogue = &catalogue.source();
        e.companyName = "ORVAK";
        return e;
    }
    QString path(const QString &name) const { return catalogue.root() + name; }
};

} // namespace

class TestOfferPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(popplerInstalled(), "poppler-utils (pdfinfo, pdffonts, pdftotext) is needed");
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
    }

    // One document a PDF: A4, fonts embedded, title and author, the texts of
    // the document with their Turkish letters.
    void documentKinds_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<QStringList>("texts");
        const QString total = num::formatN(fixture::pdfGrandTotal(), 2);
        QTest::newRow("icmal") << int(Summary)
                               << QStringList{fixture::pdfCustomer(), "GENEL TOPLAM", total};
        QStringList names;
        for (const fixture::PdfProduct &p : fixture::pdfProducts())
            names << QString::fromUtf8(p.name);
        QTest::newRow("detay") << int(Detail) << (names << total);
        QTest::newRow("kart") << int(Card)
                              << QStringList{"HAVUZ SİCİL KARTI", fixture::pdfCustomer(), "T-39"};
        QTest::newRow("taahhut")
            << int(Texts)
            << QStringList{"TAAHHÜTLERİMİZ", "Taahhüt maddesi 1: işçilik ve malzeme dahildir.",
                           "Taahhüt maddesi 60: işçilik ve malzeme dahildir.", "Peşin ödeme."};
        QTest::newRow("boru") << int(Pipes) << QStringList{"Çap (mm)", "Ø 110", "Hat Sayısı"};
    }
    void documentKinds()
    {
        QFETCH(int, document);
        QFETCH(QStringList, texts);
        Fixture fx;
        QVERIFY(fx.ok);
        const QString file = fx.path("teklif.pdf");
        QString error;
        QVERIFY2(writeOfferPdf(fx.state, fx.env(), {ReportDocument(document)}, false, file,
                               QString::fromUtf8("Güneş Havuz"), &error),
                 qPrintable(error));
        const PdfReadBack pdf = readPdf(file);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        QVERIFY(pdf.pageCount() >= 1);
        QVERIFY(pdf.info.value("Page size").contains("(A4)"));
        QCOMPARE(pdf.info.value("Title"), "Havuz Teklifi - " + fixture::pdfCustomer());
        QCOMPARE(pdf.info.value("Author"), QString::fromUtf8("Güneş Havuz"));
        QVERIFY2(pdf.fontsNotEmbedded.isEmpty(), qPrintable(pdf.fontsNotEmbedded.join('\n')));
        const QString text = squeezed(pdf.text());
        for (const QString &t : texts)
            QVERIFY2(text.contains(squeezed(t)), qPrintable(t + " in\n" + pdf.text()));
        // Every page carries the footer's disclaimer and its own page number.
        for (int page = 1; page <= pdf.pageCount(); ++page) {
            const QString &p = pdf.pages.at(page - 1);
            QVERIFY(squeezed(p).contains(squeezed(disclaimerText("ORVAK"))));
            QVERIFY(p.contains(QRegularExpression(QString("(^|\\s)%1(\\s|$)").arg(page))));
        }
    }

    // The chosen documents in binding order (summary, detail, card, texts,
    // pipes), whatever order they were chosen in; the pipe table is left out
    // while its step is hidden.
    void documentsInBindingOrder()
    {
        Fixture fx;
        QVERIFY(fx.ok);
        const ReportEnvironment e = fx.env();
        ReportDocuments docs = buildReport(fx.state, e, true);
        QList<PrintDocument> bound = offerPdfDocuments(docs, {Pipes, Texts, Summary}, e);
        QCOMPARE(bound.size(), 3);
        QCOMPARE(bound.at(0).lines, docs.summary);
        QCOMPARE(bound.at(1).lines, docs.texts);
        QCOMPARE(bound.at(2).lines, docs.pipes);
        QCOMPARE(defaultPdfDocuments(), (QList<ReportDocument>{Summary, Detail}));

        fx.state.hideSection(10);
        docs = buildReport(fx.state, e, true);
        bound = offerPdfDocuments(docs, {Pipes, Card}, e);
        QCOMPARE(bound.size(), 1);
        QCOMPARE(bound.at(0).lines, docs.card);
        // Only the hidden pipe table: nothing to write, and no file.
        QString error;
        const QString file = fx.path("boru.pdf");
        QVERIFY(!writeOfferPdf(fx.state, e, {Pipes}, false, file, "A", &error));
        QVERIFY(error.contains("yazılamadı"));
        QVERIFY(!QFile::exists(file));
    }

    // The document dialog: the summary and detail ticked, OK only with a
    // tick, the e-mail field holding the proposed address.
    void documentDialog()
    {
        DocumentPdfDialog dlg("E-posta ile gönder",
                              {{"Teklif İcmali", true}, {"Teklif Detay", true},
                               {"Boru Çapları", true, false}},
                              QString("musteri@example.com"));
        QCOMPARE(dlg.chosen(), (QList<int>{0, 1}));
        QVERIFY(!dlg.documentBoxes.at(2)->isEnabled());
        QPushButton *ok = dlg.buttons->button(QDialogButtonBox::Ok);
        dlg.documentBoxes.at(0)->setChecked(false);
        dlg.documentBoxes.at(1)->setChecked(false);
        QVERIFY(!ok->isEnabled());
        dlg.documentBoxes.at(1)->setChecked(true);
        QVERIFY(ok->isEnabled());
        dlg.recipientEdit->setText("  baska@example.com ");
        QCOMPARE(dlg.recipient(), QString("baska@example.com"));
    }

    // The toolbar's two commands on a calculation window's parts.
    void toolbarCommands()
    {
        Fixture fx;
        QVERIFY(fx.ok);
        QVERIFY(fx.catalogue.writeFile("datatxt/" + QString(proforma::kOfferMailTextFile),
                                       cp1254::encode("Teklif (Şubat)\r\n\r\nSayın ilgili,\r\nEkte.")));
        const ReportEnvironment e = fx.env();
        pool::CalculationState &c = fx.state;
        QWidget window;
        auto *tabs = new QTabWidget(&window);
        QList<HtmlViewer *> viewers;
        for (const QString &caption : reportTabCaptions()) {
            viewers << new HtmlViewer(tabs);
            tabs->addTab(viewers.constLast(), caption);
        }
        auto *printer = new ReportPrinter(
            c, tabs, viewers, [e] { return e; }, &window);
        ReportToolbar bar(printer, c, &window);
        QCOMPARE(bar.pdfButton->text(), QString("PDF olarak kaydet"));
        QCOMPARE(bar.mailButton->text(), QString("E-posta ile gönder"));
        int rebuilt = 0;
        auto hooks = c.hooks();
        hooks.rebuildReport = [&] { ++rebuilt; };
        c.setHooks(hooks);
        QList<PdfRequest> proposals;
        std::optional<PdfRequest> answer;
        bar.pdfCommands->ask = [&](const PdfRequest &proposed, bool) {
            proposals << proposed;
            return answer;
        };
        FakeMailClient mail;
        bar.pdfCommands->mail = &mail;

        // Never saved: Export's message, nothing asked, nothing written.
        FakeDialogs dlg;
        bar.pdfButton->click();
        bar.mailButton->click();
        const QString saveFirst = "Lütfen öncelikle Kaydet düğmesini kullanarak çalışmanızı kaydediniz.";
        QCOMPARE(dlg.allTexts(), (QStringList{saveFirst, saveFirst}));
        QVERIFY(proposals.isEmpty());
        QVERIFY(mail.sent.isEmpty());

        // Saved: the summary and detail proposed, the file beside the offer
        // file proposed; the chosen file is written and the report rebuilt.
        const QString offerFile = fx.path("12.hvz");
        c.setFilePath(offerFile);
        c.setNeverSaved(false);
        answer = PdfRequest{{Card, Summary}, {}};
        const QString chosen = fx.path("secilen.pdf");
        dlg.texts.enqueue(chosen);
        QVERIFY(bar.pdfCommands->savePdf());
        QCOMPARE(proposals.constLast().documents, (QList<ReportDocument>{Summary, Detail}));
        QCOMPARE(proposals.constLast().recipient, QString("musteri@example.com"));
        QCOMPARE(dlg.lastText(), proforma::pdfSavedMessage(chosen));
        QVERIFY(rebuilt > 0);
        PdfReadBack pdf = readPdf(chosen);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        QVERIFY(pdf.text().contains("HAVUZ SİCİL KARTI"));
        QVERIFY(pdf.pages.constFirst().contains("GENEL TOPLAM"));
        // Cancelled in the save dialog or in the document dialog: nothing.
        dlg.texts.enqueue(std::nullopt);
        QVERIFY(!bar.pdfCommands->savePdf());
        answer.reset();
        QVERIFY(!bar.pdfCommands->savePdf());

        // Mailed: the PDF beside the offer file, to the edited address, with
        // the dealer's subject and body; the hint line ends cleared.
        answer = PdfRequest{{Summary}, "  yeni@example.com"};
        const int boxes = dlg.log.size();
        QVERIFY(bar.pdfCommands->sendPdf());
        QCOMPARE(mail.sent.size(), 1);
        const platform::MailMessage &m = mail.sent.constFirst();
        QCOMPARE(m.recipients, QStringList{"yeni@example.com"});
        QCOMPARE(m.attachments, QStringList{fx.path("12.pdf")});
        QCOMPARE(m.subject, QString("Teklif (Şubat)"));
        QCOMPARE(m.body, QString("Sayın ilgili,\r\nEkte."));
        QVERIFY(QFile::exists(fx.path("12.pdf")));
        QCOMPARE(dlg.log.size(), boxes + 1);
        QCOMPARE(dlg.lastText(), proforma::pdfMailHandedOverMessage());
        QVERIFY(bar.hintLabel->text().isEmpty());
        QVERIFY(window.isEnabled());

        // The mail program fails: its code and text as an error; a user abort
        // says nothing.
        mail.answer = platform::kMailFailure;
        QVERIFY(!bar.pdfCommands->sendPdf());
        QCOMPARE(dlg.log.constLast().kind, FakeDialogs::Kind::Error);
        QVERIFY(dlg.lastText().startsWith("2 : "));
        mail.answer = platform::kMailUserAbort;
        const int before = dlg.log.size();
        QVERIFY(!bar.pdfCommands->sendPdf());
        QCOMPARE(dlg.log.size(), before);
        QVERIFY(window.isEnabled());

        // A PDF that cannot be written is told and nothing is mailed.
        c.setFilePath(fx.path("yok/13.hvz"));
        mail.sent.clear();
        QVERIFY(!bar.pdfCommands->sendPdf());
        QVERIFY(mail.sent.isEmpty());
        QVERIFY(dlg.lastText().contains("yazılamadı"));
        QVERIFY(!dlg.unexpectedQuestion);
    }
};

QTEST_MAIN(TestOfferPdf)
#include "test_offerpdf.moc"
