// The installation: `cmake --install` of this build into a temporary prefix
// lays out the programs, the shared folder and the desktop files, and the
// installed command line works on the installed catalogue without writing
// anything below the prefix.
#include "foundation/folders.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Result of one child process. exitCode stays -1 when the process times out or does not exit
// normally, so any check against 0 fails instead of reading empty output as success.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Blocks for up to 300000 ms (five minutes). On timeout or a crash it returns the default Run with
// empty output. Standard error is decoded as UTF-8 so that Turkish help text can be matched.
Run run(const QString &program, const QStringList &args)
{
    Run r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file below a folder with its size and time of change.
QStringList snapshot(const QString &folder)
{
    QStringList out;
    // Hidden entries are included so that dot-files created by the command line are caught too.
    // NoDotAndDotDot keeps "." and ".." out.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Each entry becomes "path size mtime-in-ms". A new file, a changed size or a touched
        // timestamp therefore changes the list.
        out << u"%1 %2 %3"_s.arg(f.filePath())
                   .arg(f.size())
                   .arg(f.lastModified().toMSecsSinceEpoch());
    }
    // Sorting removes the dependence on iteration order, so two snapshots of an unchanged tree
    // compare equal.
    out.sort();
    return out;
}

// Width and height from a PNG file's header chunk.
QSize pngSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The 8-byte signature, the 4-byte chunk length and the 4-byte "IHDR" type take 16 bytes.
    // Width and height follow as 4 bytes each, so 24 bytes are enough.
    const QByteArray head = f.read(24);
    // A short file, a missing PNG signature or a different first chunk yields an invalid QSize,
    // which fails the comparison with 256 x 256.
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    // Reads a big-endian 32-bit value at offset at. The quint8 casts stop bytes above 0x7F from
    // sign-extending into the higher bits.
    const auto be32 = [&](int at) {
        return (quint8(head[at]) << 24) | (quint8(head[at + 1]) << 16) |
               (quint8(head[at + 2]) << 8) | quint8(head[at + 3]);
    };
    return QSize(int(be32(16)), int(be32(20)));
}

} // namespace

// Installs once in initTestCase, and every slot then inspects that same prefix. The temporary
// prefix is removed when the test object is destroyed.
class TestInstallTree : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    // The shared folder with a trailing slash, so callers append "DATA" directly.
    QString m_share;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const QString cmake = QStandardPaths::findExecutable(u"cmake"_s);
        QVERIFY(!cmake.isEmpty());
        // The build folder comes from ORVAK_BINARY_DIR. If that variable is unset, cmake receives
        // an empty path, and its standard error is shown in the failure message.
        const Run install = run(cmake, {u"--install"_s, qEnvironmentVariable("ORVAK_BINARY_DIR"),
                                        u"--prefix"_s, m_prefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.err));
        m_share = m_prefix.path() + u"/share/orvak/"_s;
    }

    void layout_data()
    {
        QTest::addColumn<QString>("path");
        // Each path becomes its own row named after itself, so a failure names the missing entry.
        // QFileInfo::exists accepts folders as well as files, which covers DATARSM, datatxt and
        // the two register folders.
        for (const char *path :
             {"bin/orvak", "bin/orvak-cli", "bin/orvak-datagen",
              "share/orvak/ORVAKKatalog.help/index.html", "share/orvak/DATA/urunler.dat",
              "share/orvak/DATA/urungrp.dat", "share/orvak/DATA/gruplar.dat",
              "share/orvak/DATA/gruprsm.dat", "share/orvak/DATA/hesap.dat",
              "share/orvak/DATA/secim.ini", "share/orvak/DATARSM", "share/orvak/datatxt",
              "share/orvak/__hesaplar", "share/orvak/__proformalar",
              "share/applications/tr.com.orvak.Orvak.desktop",
              "share/icons/hicolor/scalable/apps/tr.com.orvak.Orvak.svg",
              "share/icons/hicolor/256x256/apps/tr.com.orvak.Orvak.png",
              "share/mime/packages/tr.com.orvak.Orvak.xml",
              "share/metainfo/tr.com.orvak.Orvak.metainfo.xml"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void layout()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo::exists(m_prefix.path() + u'/' + path), qPrintable(path));
    }

    void iconIs256Pixels()
    {
        QCOMPARE(pngSize(m_prefix.path() +
                         u"/share/icons/hicolor/256x256/apps/tr.com.orvak.Orvak.png"_s),
                 QSize(256, 256));
    }

    // The installed program finds its help and catalogue from where it lies.
    void installedProgramFindsItsFolders()
    {
        // The program path under the prefix is the only non-empty input. Canonical paths make the
        // comparison ignore symlinks and trailing slashes.
        const FolderSearchResult r = searchFolders({m_prefix.path() + u"/bin/orvak"_s, {}, {}});
        QVERIFY(r.accepted());
        QCOMPARE(QFileInfo(r.installFolder).canonicalFilePath(),
                 QFileInfo(m_share).canonicalFilePath());
        QCOMPARE(QFileInfo(r.dataFolder).canonicalFilePath(),
                 QFileInfo(m_share + u"DATA"_s).canonicalFilePath());
    }

    void commandLineReadsTheInstalledCatalogue_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("page") << QStringList{u"page"_s, u"all"_s} << QByteArray("<");
        QTest::newRow("search") << QStringList{u"search"_s, u"pompa"_s} << QByteArray("<");
        QTest::newRow("settings") << QStringList{u"settings"_s} << QByteArray("{");
    }
    void commandLineReadsTheInstalledCatalogue()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        // The snapshot is taken before every row, so any file the command line writes or touches
        // under the prefix fails the final comparison.
        const QStringList before = snapshot(m_prefix.path());
        const Run r = run(m_prefix.path() + u"/bin/orvak-cli"_s,
                          QStringList{u"--data"_s, m_share + u"DATA"_s} + args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // After leading whitespace is trimmed, page and search output must begin with "<" and
        // settings output with "{".
        QVERIFY(r.out.trimmed().startsWith(expected));
        QCOMPARE(snapshot(m_prefix.path()), before);
    }

    // The help of the installed command line is Turkish throughout.
    void helpIsTurkish()
    {
        const Run r = run(m_prefix.path() + u"/bin/orvak-cli"_s, {u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        // The help is printed on standard error, which is why err and not out is inspected here.
        QVERIFY(r.err.startsWith(u"Kullanım: orvak-cli"_s));
        // Matches common English words as whole words, ignoring case. Any line containing one
        // fails the test and is printed.
        static const QRegularExpression english(
            u"\\b(the|and|from|for|uses|are|read|with|replaces|of)\\b"_s,
            QRegularExpression::CaseInsensitiveOption);
        for (const QString &line : r.err.split(u'\n'))
            QVERIFY2(!english.match(line).hasMatch(), qPrintable(line));
    }
};

// Runs without a GUI application object, since only processes and files are involved.
QTEST_GUILESS_MAIN(TestInstallTree)
#include "test_installtree.moc"
