#include "support/fakedialogs.h"

#include "catalogue/ui/mainwindow.h"
#include "foundation/appstate.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/ui/aboutdialog.h"
#include "foundation/ui/datadirdialog.h"
#include "foundation/ui/settingsdialog.h"
#include "platform/help.h"
#include "platform/ui/helpwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace
{

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QColor base(const QLineEdit *e)
{
    return e->palette().color(QPalette::Base);
}

} // namespace

class TestFoundationWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        setFileSystemProbe([](const QString &) { return QStringLiteral("ext4"); });
    }
    void cleanup() { setFileSystemProbe({}); }

    // Colours and the confirm button follow the two folder tests; the data
    // field is filled in from the chosen installation folder.
    void folderDialog()
    {
        QTemporaryDir dir;
        const QString install = dir.path() + "/ORVAK/";
        touch(install + "orvak");
        QDir().mkpath(install + "ORVAKKatalog.help");
        for (const char *t : {"urunler.dat", "urungrp.dat", "gruplar.dat", "gruprsm.dat"})
            touch(install + "DATA/" + t);
        const QString elsewhere = dir.path() + "/BOS/";
        QDir().mkpath(elsewhere);

        FakeDialogs fake;
        TFDATADIR d(nullptr, "orvak");
        d.load(elsewhere, QString(), elsewhere);
        QCOMPARE(d.edKurulum()->text(), elsewhere);
        QCOMPARE(d.edData()->text(), elsewhere + "DATA/");
        QCOMPARE(base(d.edKurulum()), TFDATADIR::invalidColour());
        QCOMPARE(base(d.edData()), TFDATADIR::invalidColour());
        QCOMPARE(d.edKurulum()->palette().color(QPalette::Text), QColor(Qt::white));
        QVERIFY(!d.btnTamam()->isEnabled());
        QVERIFY(d.edKurulum()->isReadOnly());

        fake.texts.enqueue(install);
        d.btnKurulum()->click();
        QCOMPARE(fake.log.last().text, QString("Klasörü seçiniz"));
        QCOMPARE(base(d.edKurulum()), TFDATADIR::validColour());
        QCOMPARE(base(d.edData()), TFDATADIR::invalidColour());
        QVERIFY(!d.btnTamam()->isEnabled());

        fake.texts.enqueue(install + "DATA"); // chosen without a trailing separator
        d.btnData()->click();
        QCOMPARE(d.edData()->text(), install + "DATA/");
        QCOMPARE(base(d.edData()), TFDATADIR::validColour());
        QVERIFY(d.btnTamam()->isEnabled());

        // A cancelled choice changes nothing.
        fake.texts.enqueue(std::nullopt);
        d.btnData()->click();
        QCOMPARE(d.edData()->text(), install + "DATA/");

        // Without a data folder the field starts at the program folder's DATA.
        TFDATADIR d2(nullptr, "orvak");
        d2.load(install, QString(), elsewhere);
        QCOMPARE(d2.edData()->text(), elsewhere + "DATA/");
        QVERIFY(!d2.btnTamam()->isEnabled());
        QVERIFY(!fake.unexpectedQuestion);
    }

    // Enter in a folder field moves on to the next control.
    void folderDialogEnterMovesOn()
    {
        TFDATADIR d(nullptr, "orvak");
        d.load("/", "", "/");
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.edKurulum()->setFocus();
        QTest::keyClick(d.edKurulum(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.btnKurulum());
        QVERIFY(d.isVisible());
    }

    // F1 opens the topic of the window the focus is in.
    void helpKeyOpensWindowTopic()
    {
        QTemporaryDir dir;
        const QString help = dir.path() + "/ORVAKKatalog.help/";
        touch(help + "index.html");
        touch(help + "120.html");
        installHelp();
        QStringList shown;
        setHelpViewer([&](const QString &t) { shown << t; });
        setHelpFolder(help);
        TFAyarlar d;
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.seUst()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(shown, QStringList(help + "120.html"));
        setHelpViewer(nullptr);
        setHelpFolder(QString());
    }

    void settingsDialogRoundTrip()
    {
        QTemporaryDir dir;
        appState().dataFolder = dir.path() + "/";
        settings() = AppSettings();
        FakeDialogs fake;

        // Confirm with the top margin 30, unchecked.
        QTimer::singleShot(0, [] {
            auto *d = qobject_cast<TFAyarlar *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(d->cbUst()->isVisibleTo(d));
            QVERIFY(!d->edLogo()->isVisibleTo(d));
            d->seUst()->setValue(30);
            d->cbUst()->setChecked(false);
            d->btnTamam()->click();
        });
        QVERIFY(editSettings());
        QCOMPARE(settings().topMarginMm, -30);
        QCOMPARE(settings().marker, 236);
        AppSettings onDisk;
        QVERIFY(loadSettings(dir.filePath("ayarlar.gms"), onDisk));
        QCOMPARE(onDisk.topMarginMm, -30);

        TFAyarlar again;
        again.load(onDisk);
        QCOMPARE(again.seUst()->value(), 30);
        QVERIFY(!again.cbUst()->isChecked());
        QVERIFY(again.cbAlt()->isChecked());
        QVERIFY(fake.log.isEmpty());
    }

    // A missing logo file keeps the dialog open; Vazgeç leaves the record.
    void settingsDialogMissingLogo()
    {
        QTemporaryDir dir;
        appState().dataFolder = dir.path() + "/";
        settings() = AppSettings();
        FakeDialogs fake;
        const QString logo = dir.path() + "/yok.bmp";
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TFAyarlar *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->rbLogo()->click();
            QVERIFY(d->edLogo()->isVisibleTo(d));
            QVERIFY(!d->cbUst()->isVisibleTo(d));
            d->edLogo()->setText(logo);
            d->btnTamam()->click();
            QVERIFY(d->isVisible());
            d->btnVazgec()->click();
        });
        QVERIFY(!editSettings());
        QCOMPARE(fake.allTexts(), QStringList("\"" + logo + "\" bulunamadı."));
        QCOMPARE(settings(), AppSettings());
        QVERIFY(!QFileInfo::exists(dir.filePath("ayarlar.gms")));
    }

    void aboutBox()
    {
        settings() = AppSettings();
        settings().lastUpdateDate = "15.03.2013";
        TFHAKKINDA about(TFHAKKINDA::Mode::About);
        QCOMPARE(about.windowTitle(), QString("Hakkında"));
        QVERIFY(about.lblGuncelleme()->isVisibleTo(&about));
        QCOMPARE(about.lblGuncelleme()->text(), QString("Son Güncelleme : 15.03.2013"));
        QVERIFY(!about.lblNet()->isVisibleTo(&about));
        const QRect picture = about.lblResim()->geometry();
        const QRect button = about.btnTamam()->geometry();
        QCOMPARE(button.top(), picture.bottom() + 1 + 10);
        QVERIFY(qAbs(button.center().x() - picture.center().x()) <= 1);
        QCOMPARE(about.height(), button.bottom() + 1 + 10);

        settings().lastUpdateDate = "31.02.2013";
        TFHAKKINDA noDate(TFHAKKINDA::Mode::About);
        QVERIFY(!noDate.lblGuncelleme()->isVisibleTo(&noDate));
        settings() = AppSettings();
    }

    void mainWindowClosesSplash()
    {
        QPointer<TFHAKKINDA> splash = showSplash();
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->btnTamam()->isVisibleTo(splash));
        TFMAIN main;
        QCOMPARE(main.windowTitle(), QString("ORVAK Fiyat Kataloğu ve Hesap - 2008"));
        main.setSplash(splash);
        main.show();
        QTRY_VERIFY(!splash); // closed and deleted
    }
};

QTEST_MAIN(TestFoundationWindows)
#include "test_foundation_windows.moc"
