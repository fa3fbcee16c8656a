// "PDF olarak kaydet" and "E-posta ile gönder" of the proforma editor: the
// save-first message, the file beside the proforma, the mail hand-over.
#include "offers/offerpdffixture.h"
#include "support/fakedialogs.h"
#include "support/fakemailclient.h"
#include "support/popplertext.h"

#include "foundation/appstate.h"
#include "proforma/documentmail.h"
#include "proforma/ui/proformaeditorwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The test drives the editor's PDF and mail commands against a fixture catalogue and a prepared
// .prf file.
class TestProformaPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands()
    {
        // pdfinfo, pdffonts and pdftotext are needed to read back the written PDF.
        QVERIFY2(popplerInstalled(), "poppler-utils (pdfinfo, pdffonts, pdftotext) is needed");
        CatalogueFixture fx;
        QVERIFY(fx.isValid() && fixture::fillPdfCatalogue(fx));
        // Its first line becomes the mail subject ("Proforma 7") and the text after the blank line
        // becomes the body ("Ekte.").
        QVERIFY(fx.writeFile(u"datatxt/"_s + QString::fromLatin1(proforma::kProformaMailTextFile),
                             "Proforma 7\r\n\r\nEkte."));
        appState().dataFolder = fx.dataFolder();
        const QString file = fx.root() + u"7.prf"_s;
        QVERIFY(fixture::writePdfProforma(file));

        ProformaEditorWindow w(fx.dataFolder(), {});
        QCOMPARE(w.pdfButton->text(), u"PDF olarak kaydet"_s);
        QCOMPARE(w.mailButton->text(), u"E-posta ile gönder"_s);
        FakeMailClient mail;
        // askRecipient returns `recipient` by reference, so resetting it later makes the address
        // prompt cancel.
        w.mail = &mail;
        QStringList asked;
        std::optional<QString> recipient = u"musteri@example.com"_s;
        w.askRecipient = [&](const QString &proposed) {
            asked << proposed;
            return recipient;
        };

        // Never saved: the editor's save-first message.
        FakeDialogs dlg;
        // Before loadFile both buttons only show the save-first message and never ask for an
        // address.
        w.pdfButton->click();
        w.mailButton->click();
        QCOMPARE(dlg.allTexts(), (QStringList{proforma::saveFirstMessage(),
                                              proforma::saveFirstMessage()}));
        QVERIFY(asked.isEmpty());

        QVERIFY(w.loadFile(file, 7));
        const QString chosen = fx.root() + u"secilen.pdf"_s;
        // The queued path answers the save-file prompt.
        dlg.texts.enqueue(chosen);
        QVERIFY(w.savePdfClicked());
        QCOMPARE(dlg.lastText(), proforma::pdfSavedMessage(chosen));
        const PdfReadBack pdf = readPdf(chosen);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        QCOMPARE(pdf.info.value(u"Title"_s), u"Proforma - "_s + fixture::pdfCustomer());
        QVERIFY(pdf.text().contains(u"P-101"_s));

        // With no path queued, mailing asks no file question: it writes 7.pdf beside 7.prf and
        // hands it to the mail client.
        QVERIFY(w.mailPdfClicked());
        QCOMPARE(mail.sent.size(), 1);
        QCOMPARE(mail.sent.constFirst().recipients, QStringList{u"musteri@example.com"_s});
        QCOMPARE(mail.sent.constFirst().attachments, QStringList{fx.root() + u"7.pdf"_s});
        QCOMPARE(mail.sent.constFirst().subject, u"Proforma 7"_s);
        QCOMPARE(mail.sent.constFirst().body, u"Ekte."_s);
        QVERIFY(QFile::exists(fx.root() + u"7.pdf"_s));
        QCOMPARE(dlg.lastText(), proforma::pdfMailHandedOverMessage());
        QVERIFY(w.hintLabel->text().isEmpty());
        QVERIFY(w.isEnabled());

        // Cancelled at the address: nothing written again, nothing mailed.
        recipient.reset();
        // The PDF is removed first, so its absence afterwards shows that a cancelled address
        // writes nothing.
        QVERIFY(QFile::remove(fx.root() + u"7.pdf"_s));
        QVERIFY(!w.mailPdfClicked());
        QCOMPARE(mail.sent.size(), 1);
        QVERIFY(!QFile::exists(fx.root() + u"7.pdf"_s));
        QVERIFY(!dlg.unexpectedQuestion);
    }
};

QTEST_MAIN(TestProformaPdf)
#include "test_proformapdf.moc"
