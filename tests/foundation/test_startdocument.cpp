// A document on the program's command line goes to the opener of its kind;
// what cannot be opened is reported.
#include "support/fakedialogs.h"

#include "foundation/startdocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Covers the two halves of start-up documents: startDocumentArgument picking a name from the
// arguments, and openStartDocument handing it to a StartDocumentOpeners callback or raising a
// message.
class TestStartDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void argumentIsTheFirstNonOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("document");
        // The list holds no program name: a single path is itself the document.
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("file") << QStringList{"/home/a/12.hvz"} << "/home/a/12.hvz";
        // Leading-dash options are skipped and the first other argument wins even when more
        // follow; an empty argument after options yields empty.
        QTest::newRow("after an option") << QStringList{"--verbose", "b.prf", "c.hvz"} << "b.prf";
        QTest::newRow("options only") << QStringList{"-x", ""} << "";
    }
    void argumentIsTheFirstNonOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, document);
        QCOMPARE(startDocumentArgument(arguments), document);
    }

    // name, which opener runs (empty: none) and the message shown (empty: none).
    void documentGoesToItsOpener_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allOpeners");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        QTest::newRow("offer") << "12.hvz" << false << "offer"
                               << "";
        // Extensions match regardless of case.
        QTest::newRow("offer, upper case") << "12.HVZ" << false << "offer"
                                           << "";
        QTest::newRow("proforma") << "3.prf" << true << "proforma"
                                  << "";
        QTest::newRow("package") << "guncel.upz" << true << "package"
                                 << "";
        QTest::newRow("proforma, no editor")
            << "3.prf" << false << ""
            << "Proforma düzenleme penceresi bu sürümde bulunmuyor.\r\n\r\n%1";
        QTest::newRow("package, no update")
            << "guncel.upz" << false << ""
            << "Dosyadan güncelleme bu sürümde bulunmuyor.\r\n\r\n%1";
        // An unknown extension gets a message even with every opener set.
        QTest::newRow("other file")
            << "not.txt" << true << ""
            << "\"%1\" açılamıyor: bu program havuz hesabı (.hvz), proforma (.prf) ve güncelleme "
               "paketi (.upz) dosyalarını açar.";
        QTest::newRow("missing") << "" << true << ""
                                 << "\"%1\" bulunamadı.";
    }
    void documentGoesToItsOpener()
    {
        QFETCH(QString, name);
        QFETCH(bool, allOpeners);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // With an empty name the path names a file that is never created, which drives the
        // not-found row.
        QString path = dir.filePath(name.isEmpty() ? u"yok.hvz"_s : name);
        if (!name.isEmpty()) {
            // Opening write-only creates an empty file; it closes when f leaves the block.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList log;
        StartDocumentOpeners openers;
        // offer is always set; proforma and updatePackage stay unset unless allOpeners, which
        // gives the rows expecting a message instead of an opener.
        openers.offer = [&](const QString &p) { log << u"offer "_s + p; };
        if (allOpeners) {
            openers.proforma = [&](const QString &p) { log << u"proforma "_s + p; };
            openers.updatePackage = [&](const QString &p) { log << u"package "_s + p; };
        }
        // dialogs collects the texts of dialogs raised during the open, compared below.
        FakeDialogs dialogs;
        openStartDocument(path, openers);
        // An opener receives the full path; a message gets it through %1 with native separators.
        QCOMPARE(log, opened.isEmpty() ? QStringList() : QStringList{opened + u' ' + path});
        QCOMPARE(dialogs.allTexts(),
                 message.isEmpty() ? QStringList()
                                   : QStringList{message.arg(QDir::toNativeSeparators(path))});
    }
};

QTEST_GUILESS_MAIN(TestStartDocument)
#include "test_startdocument.moc"
