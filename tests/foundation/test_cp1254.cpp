#include "foundation/cp1254.h"

#include <QProcess>
#include <QTest>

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
            iconv.start(QStringLiteral("iconv"), {"-f", "CP1254", "-t", "UTF-8"});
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
        QCOMPARE(cp1254::encode(QStringLiteral("İş ğ € ✓ Ω")), QByteArray("\xDD\xFE \xF0 \x80 ? ?"));
    }

    void shortStrings()
    {
        const QByteArray rec = cp1254::encodeShortString(QStringLiteral("Çok uzun metin"), 5);
        QCOMPARE(rec.size(), 6);
        QCOMPARE(int(uchar(rec[0])), 5);
        QCOMPARE(cp1254::decodeShortString(rec.constData(), 5), QStringLiteral("Çok u"));
        // A length byte larger than the capacity reads only the capacity.
        QByteArray bad("\xFF" "abc", 4);
        QCOMPARE(cp1254::decodeShortString(bad.constData(), 3), QStringLiteral("abc"));
    }
};

QTEST_GUILESS_MAIN(TestCp1254)
#include "test_cp1254.moc"
