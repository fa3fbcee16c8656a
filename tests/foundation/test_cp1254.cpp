#include "foundation/cp1254.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCp1254 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every byte the system's iconv knows in CP1254 decodes to the same
    // character here, and encodes back to the same byte.
    void matchesIconv()
    {
        QByteArray all;
        for (int b = 0x80; b < 0x100; ++b) {
            QProcess iconv;
            iconv.start(u"iconv"_s, {"-f", "CP1254", "-t", "UTF-8"});
            QVERIFY(iconv.waitForStarted());
            iconv.write(QByteArray(1, char(b)));
            iconv.closeWriteChannel();
            QVERIFY(iconv.waitForFinished());
            const QString expected = QString::fromUtf8(iconv.readAllStandardOutput());
            const QString ours = cp1254::decode(QByteArray(1, char(b)));
            if (iconv.exitCode() != 0 || expected.isEmpty()) {
                // Undefined in the code page: kept as the C1 control.
                QCOMPARE(ours, QString(QChar(b)));
            } else {
                QCOMPARE(ours, expected);
            }
            QCOMPARE(cp1254::encode(ours), QByteArray(1, char(b)));
        }
        for (int b = 0; b < 0x80; ++b)
            QCOMPARE(cp1254::toUnicode(uchar(b)), QChar(b));
    }

    void unrepresentableBecomesQuestionMark()
    {
        QCOMPARE(cp1254::encode(u"İş ğ € ✓ Ω"_s), QByteArray("\xDD\xFE \xF0 \x80 ? ?"));
    }

    void shortStrings()
    {
        const QByteArray rec = cp1254::encodeShortString(u"Çok uzun metin"_s, 5);
        QCOMPARE(rec.size(), 6);
        QCOMPARE(int(uchar(rec[0])), 5);
        QCOMPARE(cp1254::decodeShortString(rec.constData(), 5), u"Çok u"_s);
        // A length byte larger than the capacity reads only the capacity.
        QByteArray bad("\xFF" "abc", 4);
        QCOMPARE(cp1254::decodeShortString(bad.constData(), 3), u"abc"_s);
    }

    // A file of the data folder read as lines: decoded, "\r\n" and "\n" both
    // end a line, the final line break opens no empty line.
    void fileLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf, final break") << QByteArray("a\r\n\xDE\xFE\r\n")
                                           << QStringList{u"a"_s, u"Şş"_s};
        QTest::newRow("lf, no final break") << QByteArray("a\nb") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("inner empty lines kept") << QByteArray("a\r\n\r\n\nb\n")
                                                << QStringList{u"a"_s, QString(), QString(), u"b"_s};
        QTest::newRow("lone cr stays") << QByteArray("a\rb\n") << QStringList{u"a\rb"_s};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }
    void fileLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        QFile f(dir.filePath(u"t.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        const std::optional<QStringList> got = cp1254::readLines(f.fileName());
        QVERIFY(got);
        QCOMPARE(*got, lines);
        const std::optional<QString> text = cp1254::readFile(f.fileName());
        QVERIFY(text);
        QCOMPARE(*text, cp1254::decode(bytes));
    }

    void missingFileIsNoText()
    {
        QTemporaryDir dir;
        QVERIFY(!cp1254::readFile(dir.filePath(u"none.txt"_s)));
        QVERIFY(!cp1254::readLines(dir.filePath(u"none.txt"_s)));
    }
};

QTEST_GUILESS_MAIN(TestCp1254)
#include "test_cp1254.moc"
