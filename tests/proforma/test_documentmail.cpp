// The mailed PDF of an offer or a proforma: its place beside the document,
// the subject and body from the dealer's text file, the author, the message
// and the results of the hand-over.
#include "support/fakemailclient.h"

#include "foundation/cp1254.h"
#include "proforma/documentmail.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace proforma;

// Exercises the mail helpers as plain functions. FakeMailClient stands in for the mail program,
// answering with a set code and recording each message it is given.
class TestDocumentMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pdfPathBesideTheDocument()
    {
        // Only the extension after the last dot is replaced, so a file name that contains dots
        // keeps them.
        QCOMPARE(pdfPathBeside("/a/b/12.hvz"), QString("/a/b/12.pdf"));
        QCOMPARE(pdfPathBeside("/a/b/Villa.Yazlık.prf"), QString("/a/b/Villa.Yazlık.pdf"));
    }

    void mailTextFromTheTextsFolder_data()
    {
        QTest::addColumn<QByteArray>("file"); // Windows-1254; empty: no file
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        // An empty data folder gives the built-in texts, which the rows without a usable file
        // expect.
        const MailText d = offerMailText(QString());
        QTest::newRow("no file") << QByteArray() << d.subject << d.body;
        // The first line is the subject and the blank line after it is dropped. The body lines are
        // joined with CR LF, and the trailing line break is cut.
        QTest::newRow("subject, blank line, body")
            << cp1254::encode("Teklifimiz (Şubat)\r\n\r\nSayın Müşterimiz,\r\nEktedir.\r\n")
            << "Teklifimiz (Şubat)" << "Sayın Müşterimiz,\r\nEktedir.";
        // Bare LF breaks come back as CR LF, and a blank line inside the body is kept.
        QTest::newRow("body right under the subject")
            << cp1254::encode("Konu\nSatır 1\n\nSatır 3") << "Konu" << "Satır 1\r\n\r\nSatır 3";
        QTest::newRow("subject only") << QByteArray("Konu\r\n") << "Konu" << d.body;
        // A blank first line makes the whole file count as absent, so both the subject and the
        // body fall back to the defaults.
        QTest::newRow("blank first line") << QByteArray("\r\nGövde") << d.subject << d.body;
    }
    void mailTextFromTheTextsFolder()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QTemporaryDir root;
        // The texts folder "datatxt" sits beside DATA under the same root, and offerMailText is
        // given the DATA path with its trailing slash.
        const QString data = root.filePath("DATA") + '/';
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(root.filePath("datatxt")));
        if (!file.isEmpty()) {
            QFile f(root.filePath(QString("datatxt/") + kOfferMailTextFile));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const MailText text = offerMailText(data);
        QCOMPARE(text.subject, subject);
        QCOMPARE(text.body, body);
        // The proforma's file is another one.
        QCOMPARE(proformaMailText(data), proformaMailText(QString()));
    }

    void authorAndMessage()
    {
        CompanyDetails dealer;
        // With no company name, the fallback passed in becomes the author.
        QCOMPARE(documentAuthor(dealer, "ORVAK"), QString("ORVAK"));
        dealer.company = "  Güneş   Havuz \n";
        dealer.email = " bayi@example.com ";
        // Spaces at both ends are cut, and inner runs, line break included, fold to a single
        // space.
        QCOMPARE(documentAuthor(dealer, "ORVAK"), QString("Güneş Havuz"));

        const MailText text{"Konu", "Gövde"};
        // Both the sender and the recipient address are trimmed.
        platform::MailMessage m = documentMail(text, dealer, " musteri@example.com ", "/t/1.pdf");
        QCOMPARE(m.subject, QString("Konu"));
        QCOMPARE(m.body, QString("Gövde"));
        QCOMPARE(m.senderAddress, QString("bayi@example.com"));
        QCOMPARE(m.recipients, QStringList{"musteri@example.com"});
        QCOMPARE(m.attachments, QStringList{"/t/1.pdf"});
        // No address: the dealer types it in the mail program.
        m = documentMail(text, dealer, "  ", "/t/1.pdf");
        QVERIFY(m.recipients.isEmpty());
    }

    void handOverResults_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("handedOver");
        // Only the success code counts as handed over, and its hint begins with two spaces.
        QTest::newRow("taken") << platform::kMailSuccess << "  e-posta mail programına aktarıldı."
                               << true;
        // A user abort gives no hint at all.
        QTest::newRow("user abort") << platform::kMailUserAbort << QString() << false;
        // Any other code gives a hint made of the code, " : " and the client's text.
        QTest::newRow("attachment missing")
            << platform::kMailAttachmentNotFound
            << "11 : The specified attachment was not found; no message was sent." << false;
    }
    void handOverResults()
    {
        QFETCH(int, answer);
        QFETCH(QString, hint);
        QFETCH(bool, handedOver);
        FakeMailClient mail;
        mail.answer = answer;
        const platform::MailMessage m = documentMail({"K", "G"}, {}, "a@b.c", "/t/1.pdf");
        const MailHandOver out = handOverMail(mail, m);
        QCOMPARE(out.hint, hint);
        QCOMPARE(out.handedOver, handedOver);
        // The message reaches the client exactly once whatever the answer, with its attachments
        // unchanged.
        QCOMPARE(mail.sent.size(), 1);
        QCOMPARE(mail.sent.constFirst().attachments, m.attachments);
    }
};

QTEST_GUILESS_MAIN(TestDocumentMail)
#include "test_documentmail.moc"
