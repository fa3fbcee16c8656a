/*
 * Widget tests for the foundation dialogs, run under a full QApplication: the data-folder dialog,
 * F1 help lookup, the settings dialog and the about box. FakeDialogs takes queued answers for
 * questions and folder choices and logs each text it is shown. init installs a file-system probe
 * that reports "ext4" for every path, and cleanup removes it. Modal dialogs are driven by a
 * zero-delay timer whose lambda runs inside the dialog's own event loop and reaches it through
 * QApplication::activeModalWidget().
 */
#include "support/fakedialogs.h"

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

using namespace Qt::StringLiterals;

namespace
{

// Creates an empty file with its parent folders. QVERIFY only returns from this helper, so a
// failure is recorded but the caller carries on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Background colour of a line edit, through which the folder dialog marks a folder as valid or
// invalid.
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
        setFileSystemProbe([](const QString &) { return u"ext4"_s; });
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
        DataDirDialog d(nullptr, "orvak");
        // The data-folder argument is empty, so the data field is filled with the third argument
        // followed by DATA/, as the d2 case below also shows.
        d.load(elsewhere, QString(), elsewhere);
        QCOMPARE(d.installFolderEdit()->text(), elsewhere);
        QCOMPARE(d.dataFolderEdit()->text(), elsewhere + "DATA/");
        // The empty folder passes neither check, so both fields show the invalid colour, the text
        // is white, and OK stays disabled.
        QCOMPARE(base(d.installFolderEdit()), DataDirDialog::invalidColour());
        QCOMPARE(base(d.dataFolderEdit()), DataDirDialog::invalidColour());
        QCOMPARE(d.installFolderEdit()->palette().color(QPalette::Text), QColor(Qt::white));
        QVERIFY(!d.okButton()->isEnabled());
        QVERIFY(d.installFolderEdit()->isReadOnly());

        // Each queued text answers the next folder choice that FakeDialogs is asked for, and the
        // log keeps the prompt that was shown.
        fake.texts.enqueue(install);
        d.installFolderButton()->click();
        QCOMPARE(fake.log.last().text, QString("Klasörü seçiniz"));
        // install holds the program file, the help folder and the four tables, so it turns valid.
        // The data field still points below elsewhere, so OK stays off.
        QCOMPARE(base(d.installFolderEdit()), DataDirDialog::validColour());
        QCOMPARE(base(d.dataFolderEdit()), DataDirDialog::invalidColour());
        QVERIFY(!d.okButton()->isEnabled());

        fake.texts.enqueue(install + "DATA"); // chosen without a trailing separator
        d.dataFolderButton()->click();
        // A chosen folder gets a trailing separator added, and with both fields valid OK is
        // enabled.
        QCOMPARE(d.dataFolderEdit()->text(), install + "DATA/");
        QCOMPARE(base(d.dataFolderEdit()), DataDirDialog::validColour());
        QVERIFY(d.okButton()->isEnabled());

        // A cancelled choice changes nothing.
        fake.texts.enqueue(std::nullopt);
        d.dataFolderButton()->click();
        QCOMPARE(d.dataFolderEdit()->text(), install + "DATA/");

        // Without a data folder the field starts at the program folder's DATA.
        DataDirDialog d2(nullptr, "orvak");
        d2.load(install, QString(), elsewhere);
        // The data field again uses the third argument's DATA/, which does not exist, so OK stays
        // disabled even though the installation folder is valid.
        QCOMPARE(d2.dataFolderEdit()->text(), elsewhere + "DATA/");
        QVERIFY(!d2.okButton()->isEnabled());
        QVERIFY(!fake.unexpectedQuestion);
    }

    // Enter in a folder field moves on to the next control.
    void folderDialogEnterMovesOn()
    {
        DataDirDialog d(nullptr, "orvak");
        d.load("/", "", "/");
        d.show();
        // The window has to be active before keys are sent so that the focus change takes effect.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.installFolderEdit()->setFocus();
        // Return moves the focus to the field's button and does not accept the dialog, which stays
        // visible.
        QTest::keyClick(d.installFolderEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.installFolderButton());
        QVERIFY(d.isVisible());
    }

    // F1 opens the topic of the window the focus is in.
    void helpKeyOpensWindowTopic()
    {
        QTemporaryDir dir;
        const QString help = dir.path() + "/ORVAKKatalog.help/";
        touch(help + "index.html");
        touch(help + "120.html");
        // After installHelp, F1 is expected to reach the viewer callback set next, which records
        // each page path instead of showing it.
        installHelp();
        QStringList shown;
        setHelpViewer([&](const QString &t) { shown << t; });
        setHelpFolder(help);
        SettingsDialog d;
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.topMargin()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(shown, QStringList(help + "120.html"));

        // A window without a help context opens the topic of its form name;
        // a dialog without a topic of its own opens its owner's.
        touch(help + "tfpreview.html");
        QWidget preview;
        // The page is the lower-cased object name with .html, so TFPreview gives tfpreview.html.
        preview.setObjectName("TFPreview");
        auto *goPage = new QDialog(&preview);
        goPage->setObjectName("TFGoPage");
        auto *field = new QLineEdit(goPage);
        preview.show();
        goPage->show();
        QApplication::setActiveWindow(goPage);
        QVERIFY(QTest::qWaitForWindowActive(goPage));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(shown.last(), help + "tfpreview.html");
        // The viewer and the help folder are global, so they are cleared for the tests that
        // follow.
        setHelpViewer(nullptr);
        setHelpFolder(QString());
    }

    void settingsDialogRoundTrip()
    {
        QTemporaryDir dir;
        // Settings are saved into the data folder as ayarlar.gms, which is read back below.
        appState().dataFolder = dir.path() + "/";
        settings() = AppSettings();
        FakeDialogs fake;

        // Confirm with the top margin 30, unchecked.
        QTimer::singleShot(0, [] {
            // This runs inside the modal loop of editSettings, so the dialog is already the active
            // modal widget.
            auto *d = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(d->topMarginBox()->isVisibleTo(d));
            QVERIFY(!d->logoFile()->isVisibleTo(d));
            d->topMargin()->setValue(30);
            d->topMarginBox()->setChecked(false);
            d->okButton()->click();
        });
        QVERIFY(editSettings());
        // An unchecked margin is stored as its negative, so 30 unchecked gives -30, and loading it
        // back shows 30 with the box cleared.
        QCOMPARE(settings().topMarginMm, -30);
        QCOMPARE(settings().marker, 236);
        AppSettings onDisk;
        QVERIFY(loadSettings(dir.filePath("ayarlar.gms"), onDisk));
        QCOMPARE(onDisk.topMarginMm, -30);

        SettingsDialog again;
        again.load(onDisk);
        QCOMPARE(again.topMargin()->value(), 30);
        QVERIFY(!again.topMarginBox()->isChecked());
        QVERIFY(again.bottomMarginBox()->isChecked());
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
            auto *d = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Choosing the logo option swaps the visible controls: the logo field appears and the
            // top margin box is hidden.
            d->logoChoice()->click();
            QVERIFY(d->logoFile()->isVisibleTo(d));
            QVERIFY(!d->topMarginBox()->isVisibleTo(d));
            d->logoFile()->setText(logo);
            d->okButton()->click();
            QVERIFY(d->isVisible());
            d->cancelButton()->click();
        });
        QVERIFY(!editSettings());
        // Only the not-found message was shown. The settings in memory keep their defaults and no
        // file is written.
        QCOMPARE(fake.allTexts(), QStringList("\"" + logo + "\" bulunamadı."));
        QCOMPARE(settings(), AppSettings());
        QVERIFY(!QFileInfo::exists(dir.filePath("ayarlar.gms")));
    }

    void aboutBox()
    {
        settings() = AppSettings();
        // A real date shows in the label, while 31.02.2013 further down names no real day and
        // hides the label.
        settings().lastUpdateDate = "15.03.2013";
        AboutDialog about(AboutDialog::Mode::About);
        QCOMPARE(about.windowTitle(), QString("Hakkında"));
        QVERIFY(about.updateDateLabel()->isVisibleTo(&about));
        QCOMPARE(about.updateDateLabel()->text(), QString("Son Güncelleme : 15.03.2013"));
        QVERIFY(!about.internetLabel()->isVisibleTo(&about));
        const QRect picture = about.pictureLabel()->geometry();
        const QRect button = about.okButton()->geometry();
        // The OK button sits 10 pixels below the picture, centred on it to within a pixel, and the
        // window ends 10 pixels below the button. The +1 accounts for QRect's inclusive bottom
        // edge.
        QCOMPARE(button.top(), picture.bottom() + 1 + 10);
        QVERIFY(qAbs(button.center().x() - picture.center().x()) <= 1);
        QCOMPARE(about.height(), button.bottom() + 1 + 10);

        settings().lastUpdateDate = "31.02.2013";
        AboutDialog noDate(AboutDialog::Mode::About);
        QVERIFY(!noDate.updateDateLabel()->isVisibleTo(&noDate));
        // Reset so that the changed date does not carry over into other tests.
        settings() = AppSettings();
    }
};

QTEST_MAIN(TestFoundationWindows)
#include "test_foundation_windows.moc"
