#include "foundation/settings.h"
#include "online/updateapplier.h"
#include "online/updatehost.h"
#include "support/fakedialogs.h"
#include "updatefixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace testpkg;
using online::UpdateApplier;
using Outcome = online::UpdateApplier::Outcome;

Q_DECLARE_METATYPE(Outcome)

namespace
{

// Records what applying asks of the program, in order.
class RecordingHost final : public online::UpdateHost
{
public:
    QStringList calls;
    void closeCatalogue() override { calls << u"close"_s; }
    void reopenCatalogue() override { calls << u"reopen"_s; }
    void reloadTree() override { calls << u"tree"_s; }
    void setMainWindowEnabled(bool enabled) override { calls << (enabled ? u"enable"_s : u"disable"_s); }
    void setInfo(const QString &text) override { calls << u"info:"_s + text; }
    void pauseSlideshow() override { calls << u"pause"_s; }
    void resumeSlideshow() override { calls << u"resume"_s; }
    void prepareForUpdate() override { calls << u"prepare"_s; }
};

const QString kAsk = u"ORVAK Fiyat Listesi verileri güncel hale getirilecek.\r\n\r\nDevam edecek misiniz?"_s;
const QString kDone = u"Güncelleme işlemleri başarıyla tamamlandı. "_s;

} // namespace

// "&Dosyadan güncelle" and applying a package: the messages, the steps asked
// of the program, the date recorded only after success.
class TestUpdateApplier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_root;
    QString m_data;
    AppSettings m_settings;
    FakeDialogs m_dialogs;
    RecordingHost m_host;

    QString settingsPath() const { return m_data + u"/ayarlar.gms"_s; }
    QString storedDate() const
    {
        AppSettings s;
        loadSettings(settingsPath(), s);
        return s.lastUpdateDate;
    }
    UpdateApplier applier() { return UpdateApplier(m_dialogs, m_host, m_settings, settingsPath(), m_data); }

private Q_SLOTS:
    void init()
    {
        m_root = m_tmp.path() + u"/case"_s;
        QDir(m_root).removeRecursively();
        m_data = m_root + u"/target/DATA"_s;
        QVERIFY(writeFile(m_data + u"/urunler.dat"_s, "eski"));
        m_settings = AppSettings();
        m_settings.lastUpdateDate = u"10.05.2024"_s;
        QVERIFY(saveSettings(settingsPath(), m_settings));
        m_dialogs.log.clear();
        m_dialogs.yesNo.clear();
        m_dialogs.texts.clear();
        m_dialogs.unexpectedQuestion = false;
        m_host.calls.clear();
    }

    void chosenFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("messages");
        const QList<QByteArray> entries{fileEntry("DATA\\urunler.dat", "yeni")};
        const QString older = u"Sisteminize en son 10.05.2024 tarihli güncelleme uygulanmış.\r\nŞu anda "
                              "uygulamak istediğiniz güncellemenin tarihi (%1) mecvut durumdan daha "
                              "ESKİ.\r\n\r\nBu nedenle güncelleme işlemleri iptal edildi."_s;
        const QByteArray price = priceHeaderText("11.05.2024");
        QTest::newRow("a day later") << "p.upz" << archive("11.05.2024", entries) << Outcome::Applied
                                     << QStringList{kAsk, kDone};
        QTest::newRow("upper-case extension") << "P.UPZ" << archive("11.05.2024", entries) << Outcome::Applied
                                              << QStringList{kAsk, kDone};
        QTest::newRow("same day") << "p.upz" << archive("10.05.2024", entries) << Outcome::Older
                                  << QStringList{older.arg(u"10.05.2024"_s)};
        QTest::newRow("a year older") << "p.upz" << archive("11.05.2023", entries) << Outcome::Older
                                      << QStringList{older.arg(u"11.05.2023"_s)};
        QTest::newRow("impossible date") << "p.upz" << archive("32.05.2024", entries) << Outcome::Ignored
                                         << QStringList{};
        QTest::newRow("other extension") << "p.zip" << archive("11.05.2024", entries) << Outcome::Ignored
                                         << QStringList{};
        QTest::newRow("price package") << "p.upz" << le16(price.size()) + price + QByteArray(20, '\0')
                                       << Outcome::Ignored << QStringList{};
    }
    void chosenFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, messages);
        const QString file = m_root + u'/' + fileName;
        QVERIFY(writeFile(file, bytes));
        m_dialogs.yesNo.enqueue(true);
        m_dialogs.texts.enqueue(file);
        QCOMPARE(applier().updateFromFile(), outcome);
        QCOMPARE(m_dialogs.log.first().kind, FakeDialogs::Kind::OpenFile);
        QCOMPARE(m_dialogs.allTexts().mid(1), messages);
        const bool applied = outcome == Outcome::Applied;
        QCOMPARE(readFile(m_data + u"/urunler.dat"_s), applied ? QByteArray("yeni") : QByteArray("eski"));
        QCOMPARE(storedDate(), applied ? u"11.05.2024"_s : u"10.05.2024"_s);
        QCOMPARE(m_host.calls.first(), u"pause"_s);
        QCOMPARE(m_host.calls.last(), u"resume"_s);
        QCOMPARE(m_host.calls.contains(u"prepare"_s), applied);
    }

    void appliedSteps()
    {
        QVERIFY(writeFile(m_root + u"/p.upz"_s,
                          archive("11.05.2024", {fileEntry("FILE:LIST", "x"), fileEntry("DATA\\urunler.dat", "yeni"),
                                                 fileEntry("C:\\DATA\\yeni.dat", "n")}, 5, 2)));
        m_dialogs.yesNo.enqueue(true);
        QCOMPARE(applier().apply(m_root + u"/p.upz"_s), Outcome::Applied);
        QCOMPARE(m_host.calls, (QStringList{u"close"_s, u"disable"_s, u"info:DATA\\urunler.dat"_s,
                                            u"info:C:\\DATA\\yeni.dat"_s,
                                            u"info:"_s + kDone + u"2/2 dosya belirtilen klasöre kopyalandı."_s,
                                            u"enable"_s, u"reopen"_s, u"tree"_s}));
        QCOMPARE(m_dialogs.allTexts(), (QStringList{kAsk, kDone}));
        QCOMPARE(m_settings.lastUpdateDate, u"11.05.2024"_s);
        QCOMPARE(storedDate(), u"11.05.2024"_s);
    }

    void failedSteps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("info");    // the last information line; empty: none
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("errorBox");
        const QByteArray good = fileEntry("DATA\\urunler.dat", "yeni");
        QTest::newRow("escaping name")
            << archive("11.05.2024", {good, fileEntry("..\\..\\x", "k")})
            << u"Güncelleme işlemi TAMAMLANAMADI."_s
            << u"Güncelleme işlemi TAMAMLANAMADI.\r\n\r\nArşiv dosyası geçersiz: ..\\..\\x"_s << false;
        QTest::newRow("corrupt data")
            << archive("11.05.2024", {good, entry("DATA\\b", QByteArray("EC2\0", 4) + le32(3) + "abc" + le32(0))})
            << u"Güncelleme işlemi TAMAMLANAMADI."_s
            << u"Güncelleme işlemi TAMAMLANAMADI.\r\n\r\nSıkıştırma hatası"_s << false;
        QTest::newRow("wrong mark")
            << archive("11.05.2024", {good, entry("DATA\\b", QByteArray("XX2\0", 4) + le32(0))})
            << QString() << u"Geçersiz arşiv türü"_s << true;
        const QByteArray whole = archive("11.05.2024", {good, good});
        QTest::newRow("cut short") << whole.left(whole.size() - 9) << QString()
                                   << u"Arşiv dosyası okuma hatası"_s << true;
    }
    void failedSteps()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, info);
        QFETCH(QString, message);
        QFETCH(bool, errorBox);
        QVERIFY(writeFile(m_root + u"/p.upz"_s, bytes));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        m_dialogs.yesNo.enqueue(true);
        QCOMPARE(applier().apply(m_root + u"/p.upz"_s), Outcome::Failed);
        QCOMPARE(m_dialogs.log.last().kind, errorBox ? FakeDialogs::Kind::Error : FakeDialogs::Kind::Info);
        QCOMPARE(m_dialogs.log.last().text, message);
        QStringList tail{u"enable"_s, u"reopen"_s, u"tree"_s};
        if (!info.isEmpty())
            tail.prepend(u"info:"_s + info);
        QCOMPARE(m_host.calls.mid(m_host.calls.size() - tail.size()), tail);
        QCOMPARE(m_host.calls.mid(0, 2), (QStringList{u"close"_s, u"disable"_s}));
        QCOMPARE(snapshot(m_root), before);
        QCOMPARE(m_settings.lastUpdateDate, u"10.05.2024"_s);
    }

    void refusedBeforeClosing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("messages");
        const QByteArray price = priceHeaderText("11.05.2024");
        const QByteArray good = archive("11.05.2024", {fileEntry("DATA\\urunler.dat", "yeni")});
        QTest::newRow("other extension") << "p.txt" << good << true << Outcome::NotApplicable
                                         << QStringList{u"Seçtiğiniz dosya güncelleme işlemleri için uygun değil."_s};
        QTest::newRow("price package") << "p.upz" << le16(price.size()) + price + QByteArray(20, '\0') << true
                                       << Outcome::NotApplicable
                                       << QStringList{UpdateApplier::PriceUpdateNotApplicable};
        QTest::newRow("answered no") << "p.upz" << good << false << Outcome::Cancelled << QStringList{kAsk};
    }
    void refusedBeforeClosing()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, answer);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, messages);
        QVERIFY(writeFile(m_root + u'/' + fileName, bytes));
        const QMap<QString, QByteArray> before = snapshot(m_root);
        m_dialogs.yesNo.enqueue(answer);
        QCOMPARE(applier().apply(m_root + u'/' + fileName), outcome);
        QCOMPARE(m_dialogs.allTexts(), messages);
        QVERIFY(m_host.calls.isEmpty());
        QCOMPARE(snapshot(m_root), before);
    }

    void missingFileFails()
    {
        // Deleted after it was chosen: a failed restore, the catalogue back.
        m_dialogs.yesNo.enqueue(true);
        QCOMPARE(applier().apply(m_root + u"/yok.upz"_s), Outcome::Failed);
        QCOMPARE(m_host.calls, (QStringList{u"close"_s, u"disable"_s, u"info:Arşiv dosyası okunamadı"_s,
                                            u"info:Güncelleme işlemi TAMAMLANAMADI."_s, u"enable"_s,
                                            u"reopen"_s, u"tree"_s}));
    }
};

QTEST_GUILESS_MAIN(TestUpdateApplier)
#include "test_updateapplier.moc"
