// A dealer's day through the real main window, on the demo catalogue: a new
// calculation, equipped and saved; an update package made by orvak-pack from a
// dealer's folder, applied with "Dosyadan güncelle"; the calculation reopened;
// a proforma made from it; its order handed to a recording mail program. The
// windows are driven as the user drives them: each modal window is answered
// when it comes up. Message boxes are the only fakes.
#include "support/datagenrun.h"
#include "support/fakedialogs.h"
#include "support/toolrun.h"

#include "app/calculationsession.h"
#include "app/mainwindow.h"
#include "offers/ui/calculationheaderdialog.h"
#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "foundation/settings.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "platform/installsettings.h"
#include "poolcalc/ui/calcbox.h"
#include "poolcalc/ui/poolcalculationwindow.h"
#include "poolcalc/ui/poolparametersdialog.h"
#include "poolcalc/wizardbuttons.h"
#include "proforma/ui/proformaeditorwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// One modal window the day expects: how it is recognised and what the user
// does in it. An optional window may not come at all.
struct Step {
    QString name;
    std::function<bool(QWidget *)> matches;
    std::function<void(QWidget *)> act;
    bool optional = false;
};

Step window(const QString &objectName, std::function<void(QWidget *)> act, bool optional = false)
{
    return {objectName, [objectName](QWidget *w) { return w->objectName() == objectName; },
            std::move(act), optional};
}

// Runs `start` (which may open modal windows and wait in them) and answers
// each modal window as it comes up, in the order of `steps`. Returns the
// names of the steps never reached.
QStringList drive(const std::function<void()> &start, QList<Step> steps)
{
    int next = 0;
    QPointer<QWidget> handled;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == handled)
            return;
        while (next < steps.size() && !steps.at(next).matches(modal) && steps.at(next).optional)
            ++next;
        if (next >= steps.size() || !steps.at(next).matches(modal))
            return;
        handled = modal;
        const auto act = steps.at(next).act;
        ++next;
        // The act may wait in a window of its own: it runs outside this poll.
        QTimer::singleShot(0, modal, [act, w = QPointer<QWidget>(modal)] {
            if (w)
                act(w);
        });
    });
    poll.start();
    bool done = false;
    QTimer::singleShot(0, [&] {
        start();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 240000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    poll.stop();
    QStringList missed;
    for (int i = next; i < steps.size(); ++i) {
        if (!steps.at(i).optional)
            missed << steps.at(i).name;
    }
    if (!done)
        missed << u"(the day never came back to the main window)"_s;
    return missed;
}

// Types into a box as a user does: enter it, replace its text, leave it.
void typeInto(QLineEdit *box, const QString &text)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    box->selectAll();
    QTest::keyClicks(box, text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

QAction *action(QWidget *window, const QString &text)
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool runSql(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK
              && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The text cells of each row of the order page's line table.
QList<QStringList> orderRows(const QString &page)
{
    QList<QStringList> rows;
    const qsizetype table = page.indexOf(u"<th>KOD"_s);
    if (table < 0)
        return rows;
    const QStringList parts = page.mid(table).split(u"<TR>"_s, Qt::SkipEmptyParts);
    static const QRegularExpression cell(u"<td[^>]*>(.*?)</td>"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(u"<[^>]*>"_s);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QStringList cells;
        for (auto m = cell.globalMatch(parts.at(i)); m.hasNext();)
            cells << m.next().captured(1).remove(tag).trimmed();
        if (!cells.isEmpty())
            rows << cells;
    }
    return rows;
}

} // namespace

class TestDealersDay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_install; // the folder the data folder "DATA" sits in
    QString data() const { return m_install + u"/DATA/"_s; }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(datagenProgram()) || !QFile::exists(toolPath(u"orvak-pack"_s)))
            QSKIP("orvak-datagen or orvak-pack is not built");
        m_install = m_tmp.path() + u"/ORVAK"_s;
        QString errors;
        QCOMPARE(buildDemoFolder(m_install + u"/DATA"_s, &errors), 0);
        appState().dataFolder = data();
        appState().catalogueLanguage = 0;
        appState().dataReady = true;
        appState().webAvailable = false;
        loadSettings();
        QVERIFY(openCatalogue());
    }

    void aDealersDay()
    {
        FakeDialogs dialogs;
        // The selector windows answer as a dealer who takes what is offered.
        struct TakeOffered final : Selector {
            Selector *previous = &selector();
            TakeOffered() { setSelector(this); }
            ~TakeOffered() override { setSelector(previous); }
            std::optional<int> choose(const Request &r) override
            {
                if (r.rows.isEmpty())
                    return std::nullopt;
                return r.currentRow >= 0 ? r.currentRow : 0;
            }
        } selectors;
        // The recording mail program keeps its arguments and the attachment.
        const QString mailed = m_tmp.path() + u"/posta"_s;
        QVERIFY(QDir().mkpath(mailed));
        const QString mailProgram = m_tmp.path() + u"/posta.sh"_s;
        {
            QFile script(mailProgram);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(mailed) +
                         "/arguments\"\n"
                         "while [ $# -gt 0 ]; do\n"
                         "  if [ \"$1\" = --attach ]; then cp \"$2\" \"" + QFile::encodeName(mailed) +
                         "/ek.html\"; fi\n"
                         "  shift\ndone\n");
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        }
        installSettings().mailCommand = mailProgram;
        installSettings().orderAddress = u"siparis@orvak.example"_s;

        MainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // 1. A new calculation from the parameters dialog, equipped section by
        // section and saved.
        QString savedPath;
        QByteArray savedBytes;
        QList<pool::EquipmentSlot> savedEquipment;
        int savedNumber = 0;
        QStringList missed = drive(
            [&] { action(&main, u"Havuz Hesapları"_s)->trigger(); },
            {window(u"TFHAVUZPARAMS"_s,
                    [](QWidget *w) {
                        auto *params = static_cast<PoolParametersDialog *>(w);
                        typeInto(params->widthBox, u"8"_s);
                        typeInto(params->lengthBox, u"16"_s);
                        typeInto(params->depthBox, u"1,6"_s);
                        params->okButton->click();
                    }),
             window(u"TFHESAPEDIT"_s,
                    [](QWidget *w) {
                        auto *header = static_cast<CalculationHeaderDialog *>(w);
                        typeInto(header->customerEdit, u"Deniz Otel"_s);
                        header->okButton->click();
                    }),
             window(u"TFHAVUZ"_s, [&](QWidget *w) {
                 auto *calc = static_cast<PoolCalculationWindow *>(w);
                 for (const pool::WizardButton &b : pool::wizardButtons()) {
                     if (b.command != pool::WizardButton::SelectSlot)
                         continue;
                     QPushButton *button = calc->slotButton(b.slot(calc->state()));
                     if (button && button->isEnabled() && pool::wizardButtonVisible(calc->state(), b))
                         button->click();
                 }
                 calc->saveButton->click();
                 savedPath = calc->state().filePath();
                 savedNumber = calc->state().registerNumber();
                 savedEquipment = calc->state().equipment();
                 savedBytes = readAll(savedPath);
                 calc->closeButton->click();
             })});
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u", "_s) + u"\n"_s + dialogs.allTexts().join(u"\n"_s)));
        QVERIFY2(!savedBytes.isEmpty(), qPrintable(dialogs.allTexts().join(u"\n"_s)));
        int equipped = 0;
        for (const pool::EquipmentSlot &s : savedEquipment)
            equipped += s.productCode.isEmpty() ? 0 : 1;
        QVERIFY2(equipped >= 8, qPrintable(QString::number(equipped)));

        // 2. The maker's package, made by orvak-pack from a dealer's folder of
        // its own (with registers, documents and an online copy of its own),
        // renames the pump of the calculation.
        const pool::EquipmentSlot *named = nullptr;
        for (const pool::EquipmentSlot &s : savedEquipment) {
            if (!s.productCode.isEmpty() && !named)
                named = &s;
        }
        QVERIFY(named);
        const QString renamedCode = named->productCode;
        const QString source = m_tmp.path() + u"/kaynak"_s;
        QCOMPARE(QProcess::execute(u"cp"_s, {u"-a"_s, m_install, source}), 0);
        QVERIFY(runSql(source + u"/DATA/urunler.dat"_s,
                       u"UPDATE URUNLER SET TANIM = 'YENİ ADIYLA ÜRÜN' WHERE KOD = '%1'"_s.arg(renamedCode)));
        QVERIFY(runSql(source + u"/DATA/hesap.dat"_s, u"DELETE FROM HESAP"_s));
        {
            QFile other(QString(savedPath).replace(m_install, source));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("the maker's own test offer");
        }
        const QString package = m_tmp.path() + u"/paket.upz"_s;
        const ToolRun pack =
            runTool(u"orvak-pack"_s, {u"--date"_s, u"01.01.2099"_s, source, package});
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.err));

        dialogs.texts.enqueue(package);
        dialogs.yesNo.enqueue(true); // "Devam edecek misiniz?"
        action(&main, u"&Dosyadan güncelle"_s)->trigger();
        QVERIFY2(dialogs.allTexts().contains(u"Güncelleme işlemleri başarıyla tamamlandı. "_s),
                 qPrintable(dialogs.allTexts().join(u"\n"_s)));

        // The dealer's register and saved file are as they were.
        StoreTable *hesap = catalogueStore().TBHESAP;
        QVERIFY(hesap->isOpen() || hesap->open());
        QVERIFY(hesap->locate(u"NUM"_s, savedNumber));
        QCOMPARE(hesap->text(u"ADSOYAD"_s), u"DENİZ OTEL"_s);
        QCOMPARE(readAll(savedPath), savedBytes);

        // The catalogue pages show the product as the package brought it.
        main.showProductPage(renamedCode);
        QTRY_VERIFY(main.viewer()->toPlainText().contains(u"YENİ ADIYLA ÜRÜN"_s));
        action(&main, u"Tüm Ürünler"_s)->trigger();
        QTRY_VERIFY(main.viewer()->toPlainText().contains(u"YENİ ADIYLA ÜRÜN"_s));

        // 3. The calculation reopened is the one saved; a proforma made from
        // it, saved, and its order sent.
        QByteArray reopenedBytes;
        CalculationSession session(&main);
        missed = drive(
            [&] { session.open(savedPath, savedNumber); },
            {window(u"TFHAVUZ"_s,
                    [&](QWidget *w) {
                        auto *calc = static_cast<PoolCalculationWindow *>(w);
                        reopenedBytes = offers::offerFileBytes(calc->state(),
                                                               offers::OfferLineTables::program());
                        calc->proformaButton->click();
                        calc->closeButton->click();
                    }),
             window(u"TFDEZSIS"_s, [](QWidget *w) { static_cast<QDialog *>(w)->accept(); }, true),
             window(u"TFPROFORMA"_s,
                    [&](QWidget *w) {
                        auto *editor = static_cast<ProformaEditorWindow *>(w);
                        editor->saveButton->click();
                        dialogs.yesNo.enqueue(true); // hand the order to the mail program
                        editor->orderButton->click();
                        editor->closeButton->click();
                    }),
             window(u"TFSIPARIS"_s, [](QWidget *w) {
                 w->findChild<QLineEdit *>(u"edFirma"_s)->setText(u"Deniz Havuz Ltd."_s);
                 w->findChild<QPlainTextEdit *>(u"Memo1"_s)->setPlainText(u"Liman Cad. 5, İzmir"_s);
                 w->findChild<QLineEdit *>(u"Edit4"_s)->setText(u"0232 000 00 00"_s);
                 w->findChild<QLineEdit *>(u"edMail"_s)->setText(u"bayi@example.com"_s);
                 w->findChild<QLineEdit *>(u"Edit7"_s)->setText(u"Ayşe Yılmaz"_s);
                 const QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
                 for (QPushButton *b : buttons) {
                     if (b->text() == u"Tamam"_s) {
                         b->click();
                         return;
                     }
                 }
             })});
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u", "_s) + u"\n"_s + dialogs.allTexts().join(u"\n"_s)));
        QCOMPARE(reopenedBytes, savedBytes);

        // The maker receives every line with its name, unit and quantity.
        const QString page = cp1254::decode(readAll(mailed + u"/ek.html"_s));
        QVERIFY2(!page.isEmpty(), qPrintable(dialogs.allTexts().join(u"\n"_s)));
        QVERIFY(page.contains(u"charset=windows-1254"_s));
        QVERIFY(readAll(mailed + u"/arguments"_s).contains("siparis@orvak.example"));
        const QList<QStringList> rows = orderRows(page);
        QVERIFY(rows.size() >= equipped / 2);
        bool renamedSeen = false;
        for (const QStringList &row : rows) {
            QVERIFY2(row.size() == 4, qPrintable(row.join(u" | "_s)));
            for (const QString &cell : row)
                QVERIFY2(!cell.isEmpty(), qPrintable(row.join(u" | "_s)));
            renamedSeen = renamedSeen || (row.at(0) == renamedCode && row.at(1).contains(u"YENİ ADIYLA ÜRÜN"_s));
        }
        QVERIFY2(renamedSeen, qPrintable(page));
    }
};

QTEST_MAIN(TestDealersDay)
#include "test_dealersday.moc"
