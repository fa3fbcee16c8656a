/*
 * Exercises the settings record: its fixed 308-byte layout, loading from missing, short or foreign
 * files, saving, and the global record kept in the data folder. It also checks the conversion
 * between AppSettings and the SettingsForm the dialog edits, where a negative stored margin means
 * an unchecked one, and the text shown for the last update date. Files go into QTemporaryDir
 * folders so each test starts from an empty folder; the helpers write raw bytes and build
 * little-endian 32-bit integers to compare against the encoded record. programRecordInDataFolder
 * changes the shared appState data folder and clears it before returning.
 */
#include "foundation/appstate.h"
#include "foundation/settings.h"
#include "foundation/settingsform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

namespace
{

// Four bytes of v, least significant first, in the form the record stores its integers.
QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

// QVERIFY returns only from this helper, so a failed open marks the test failed while the caller
// keeps running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingOrShortFileGivesDefaults_data()
    {
        QTest::addColumn<int>("size"); // -1: no file
        QTest::newRow("missing") << -1;
        QTest::newRow("empty") << 0;
        // 307 bytes is one short of the 308-byte record, so a truncated file is treated like a
        // missing one.
        QTest::newRow("one byte short") << 307;
    }
    void missingOrShortFileGivesDefaults()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("ayarlar.gms");
        if (size >= 0)
            writeFile(path, QByteArray(size, '\x07'));
        AppSettings s;
        // Fields are set first to prove a failed load resets the record to defaults rather than
        // leaving it untouched.
        s.marker = 99;
        s.logoFile = "x";
        QVERIFY(!loadSettings(path, s));
        QCOMPARE(s.marker, 0);
        QCOMPARE(s.logoFile, QString());
        QCOMPARE(s.topMarginMm, 25);
        QCOMPARE(s.bottomMarginMm, 25);
        QCOMPARE(s.letterheadMode, 1);
        QCOMPARE(s.lastUpdateDate, QString());
        QCOMPARE(s.lastNewsNumber, QString());
        QCOMPARE(int(s.messageState), 1);
    }

    // The record's layout, byte for byte.
    void recordLayout()
    {
        AppSettings s;
        s.marker = 236;
        s.logoFile = "C:\\Logo\\Şirket.bmp";
        s.topMarginMm = -30;
        s.bottomMarginMm = 40;
        s.letterheadMode = 0;
        s.lastUpdateDate = "15.03.2013";
        s.lastNewsNumber = "N42";
        s.messageState = 7;
        const QByteArray b = encodeSettings(s);
        // Offsets: marker int32 at 0, logo length byte at 4 with its text from 5 zero-padded up to
        // 260, top and bottom margins and letterhead mode as int32 at 260, 264 and 268, the date's
        // length byte at 272 with ten characters, the news number's length byte at 283, and the
        // message state byte at 304.
        QCOMPARE(b.size(), 308);
        QCOMPARE(b.mid(0, 4), int32(236));
        // The length byte counts characters: 18 for this path, its Ş stored as one byte.
        QCOMPARE(int(quint8(b.at(4))), 18);
        QCOMPARE(b.mid(5, 18), QByteArray("C:\\Logo\\\xDEirket.bmp"));
        // Unused capacity after the text is zero-filled: 237 bytes run from 23 up to 260.
        QCOMPARE(b.mid(23, 237), QByteArray(237, '\0'));
        QCOMPARE(b.mid(260, 4), int32(-30));
        QCOMPARE(b.mid(264, 4), int32(40));
        QCOMPARE(b.mid(268, 4), int32(0));
        QCOMPARE(b.mid(272, 11), QByteArray("\x0A"
                                            "15.03.2013"));
        QCOMPARE(b.mid(283, 4), QByteArray("\x03N42"));
        QCOMPARE(int(b.at(304)), 7);

        // Decoding the bytes must give back a record equal to the original.
        AppSettings back;
        QVERIFY(decodeSettings(b, back));
        QCOMPARE(back, s);
    }

    // A file written by another tool: length bytes beyond the capacity,
    // garbage after the text, a record followed by more bytes.
    void foreignFileReadsSanely()
    {
        // 0xAA fills every byte the test does not set as a field.
        QByteArray b(308, '\xAA');
        b.replace(0, 4, int32(1));
        b[4] = char(0xFF); // logo: 255 characters, all of the field
        // The most negative qint32 as top margin, a value the form must still bring into range.
        b.replace(260, 4, int32(std::numeric_limits<qint32>::min()));
        b[272] = char(0xFF); // date: capacity 10
        b.replace(273, 10, "01.02.2012");
        b[283] = char(3); // news: 3 characters, garbage after them
        b.replace(284, 3, "123");
        // Extra bytes after the record do not make the file unreadable.
        b += QByteArray("trailing bytes");
        QTemporaryDir dir;
        const QString path = dir.filePath("ayarlar.gms");
        writeFile(path, b);

        AppSettings s;
        QVERIFY(loadSettings(path, s));
        // A length byte of 255 reads the whole 0xAA-filled logo field, while the date's 255 is cut
        // to its 10-character capacity.
        QCOMPARE(s.logoFile.size(), 255);
        QCOMPARE(s.lastUpdateDate, QString("01.02.2012"));
        QCOMPARE(s.lastNewsNumber, QString("123"));
        QCOMPARE(s.topMarginMm, std::numeric_limits<qint32>::min());

        // The dialog shows such a margin inside its range.
        const SettingsForm f = settingsFormFrom(s);
        // The stored magnitude is out of range, so the form shows MarginMaximum, and the negative
        // sign still reads as unchecked.
        QCOMPARE(f.topMargin, SettingsForm::MarginMaximum);
        QVERIFY(!f.topUsed);
    }

    void saveReplacesWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ayarlar.gms");
        // A 1000-byte file is in place first, so the size check shows the save replaces the file
        // instead of overwriting its first 308 bytes.
        writeFile(path, QByteArray(1000, 'x'));
        AppSettings s;
        s.lastNewsNumber = "Ğ-17";
        QVERIFY(saveSettings(path, s));
        QCOMPARE(QFileInfo(path).size(), 308);
        AppSettings back;
        QVERIFY(loadSettings(path, back));
        // Ğ survives the single-byte text encoding on the round trip.
        QCOMPARE(back.lastNewsNumber, QString("Ğ-17"));
    }

    // A failed write leaves what was there and no stray file.
    void failedSaveLeavesNothingBehind()
    {
        QTemporaryDir dir;
        // Saving into a folder that does not exist fails without creating that folder.
        QVERIFY(!saveSettings(dir.filePath("missing/ayarlar.gms"), AppSettings()));
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

        const QString blocked = dir.filePath("ayarlar.gms");
        // A directory at the record's path makes the save fail; the listing, hidden files
        // included, then shows no leftover temporary file.
        QVERIFY(QDir(dir.path()).mkdir("ayarlar.gms"));
        QVERIFY(!saveSettings(blocked, AppSettings()));
        QVERIFY(QFileInfo(blocked).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The program's record lives in the data folder, in whatever case the
    // file name was copied.
    void programRecordInDataFolder()
    {
        QTemporaryDir dir;
        // The folder ends in a slash; the no-argument loadSettings and saveSettings work on the
        // record inside it through the global settings().
        appState().dataFolder = dir.path() + "/";
        AppSettings s;
        s.lastNewsNumber = "5";
        QVERIFY(saveSettings(dir.filePath("AYARLAR.GMS"), s));
        // loadSettings() must pick up the upper-case file saved above.
        loadSettings();
        QCOMPARE(settings().lastNewsNumber, QString("5"));
        settings().lastNewsNumber = "6";
        saveSettings();
        // Saving writes back to the same upper-case file instead of adding a second name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("AYARLAR.GMS"));
        QVERIFY(QFile::remove(dir.filePath("AYARLAR.GMS")));
        loadSettings();
        // With the file gone, loading resets the global record to defaults.
        QCOMPARE(settings(), AppSettings());
        // appState is shared by every test, so the folder is cleared again.
        appState().dataFolder.clear();
    }

    void updateDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dotted") << "15.03.2013"
                                << "15.03.2013";
        QTest::newRow("digits only") << "15032013"
                                     << "15.03.2013";
        QTest::newRow("other separators") << "05/11/2012"
                                          << "05.11.2012";
        QTest::newRow("empty") << ""
                               << "";
        // The stored text must hold eight digits forming a real day, month and four-digit year,
        // whatever separators sit between them; anything else shows as empty.
        QTest::newRow("short year") << "15.03.13"
                                    << "";
        QTest::newRow("no such day") << "30.02.2013"
                                     << "";
        QTest::newRow("month 13") << "01.13.2013"
                                  << "";
        QTest::newRow("nine digits") << "15.03.20131"
                                     << "";
    }
    void updateDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(lastUpdateDisplayDate(stored), shown);
    }

    // Unchecked top margin of 30 is stored as -30 and shown again as 30,
    // unchecked.
    void settingsFormRoundTrip()
    {
        AppSettings s;
        SettingsForm f = settingsFormFrom(s);
        QCOMPARE(f.letterheadMode, 1);
        QCOMPARE(f.topMargin, 25);
        QVERIFY(f.topUsed && f.bottomUsed);
        f.topMargin = 30;
        f.topUsed = false;
        f.bottomMargin = 40;
        f.logoFile = "  /tmp/logo.bmp  ";
        // Besides negating the unchecked top margin, applying stamps marker 236 and trims spaces
        // from the logo path.
        applySettingsForm(f, s);
        QCOMPARE(s.marker, 236);
        QCOMPARE(s.topMarginMm, -30);
        QCOMPARE(s.bottomMarginMm, 40);
        QCOMPARE(s.logoFile, QString("/tmp/logo.bmp"));
        const SettingsForm again = settingsFormFrom(s);
        QCOMPARE(again.topMargin, 30);
        QVERIFY(!again.topUsed);
        QVERIFY(again.bottomUsed);
    }

    void settingsFormLoading_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("shownMode");
        QTest::addColumn<int>("shownTop");
        QTest::addColumn<bool>("topUsed");
        QTest::addColumn<int>("shownBottom");
        QTest::addColumn<bool>("bottomUsed");
        QTest::newRow("logo mode") << 0 << 25 << 25 << 0 << 25 << true << 25 << true;
        // Zero counts as unchecked and shows 10, and -50 shows 50 unchecked; next, a top of 5
        // rises to 10 while a bottom of 12 shows as 25, both checked, and an unknown mode falls
        // back to 1.
        QTest::newRow("zero margin is unused") << 1 << 0 << -50 << 1 << 10 << false << 50 << false;
        QTest::newRow("below the minimum") << 1 << 5 << 12 << 1 << 10 << true << 25 << true;
        QTest::newRow("unknown mode") << 7 << 25 << 25 << 1 << 25 << true << 25 << true;
    }
    void settingsFormLoading()
    {
        QFETCH(int, mode);
        QFETCH(int, top);
        QFETCH(int, bottom);
        AppSettings s;
        s.letterheadMode = mode;
        s.topMarginMm = top;
        s.bottomMarginMm = bottom;
        const SettingsForm f = settingsFormFrom(s);
        QTEST(f.letterheadMode, "shownMode");
        QTEST(f.topMargin, "shownTop");
        QTEST(f.topUsed, "topUsed");
        QTEST(f.bottomMargin, "shownBottom");
        QTEST(f.bottomUsed, "bottomUsed");
    }

    void settingsFormProblems()
    {
        // The existence check is passed in, so only this path counts as present and no real file
        // is looked up.
        const auto exists = [](const QString &f) { return f == "/var/logo.bmp"; };
        SettingsForm f;
        f.letterheadMode = 0;
        f.logoFile = " /nowhere/logo.bmp ";
        // The path is trimmed before the check and quoted in the message; a blank path raises no
        // problem.
        QCOMPARE(settingsFormProblem(f, exists), QString("\"/nowhere/logo.bmp\" bulunamadı."));
        f.logoFile = "/var/logo.bmp";
        QCOMPARE(settingsFormProblem(f, exists), QString());
        f.logoFile = "   ";
        QCOMPARE(settingsFormProblem(f, exists), QString());
        // Letterhead paper does not use the logo.
        f.letterheadMode = 1;
        f.logoFile = "/nowhere/logo.bmp";
        QCOMPARE(settingsFormProblem(f, exists), QString());
        // The logo file is cut to the record's capacity.
        f.logoFile = QString(300, 'a');
        AppSettings s;
        applySettingsForm(f, s);
        // 300 characters are cut to 255.
        QCOMPARE(s.logoFile.size(), 255);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
