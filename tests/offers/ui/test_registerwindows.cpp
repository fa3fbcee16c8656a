// Wiring of the register windows and the proforma header dialog: find fields,
// sorting by a title, the ordered-proformas filter and its colours, editing a
// row's header, the angle-bracket refusal and the closing question.
#include "foundation/appstate.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/binaryio.h"
#include "offers/ui/calculationheaderdialog.h"
#include "offers/ui/calculationregisterwindow.h"
#include "offers/ui/calculationfilechooser.h"
#include "offers/ui/proformaheaderdialog.h"
#include "offers/ui/proformaregisterwindow.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Builds one register row: both date fields get the same date, the note reads "not " plus the
// number, and text passes through u. A null suffix leaves DEZSIS out, while any given suffix, even
// an empty one, is stored.
QVariantMap row(int num, const QDate &date, const char *tracking, const char *customer,
                const char *suffix = nullptr)
{
    QVariantMap r{{u"NUM"_s, num},
                  {u"TARIH"_s, date},
                  {u"DTARIH"_s, date},
                  {u"TAKIPKODU"_s, u(tracking)},
                  {u"ADSOYAD"_s, u(customer)},
                  {u"ACIKLAMA"_s, u"not "_s + QString::number(num)}};
    if (suffix)
        r.insert(u"DEZSIS"_s, u(suffix));
    return r;
}

// NUM values of the grid's rows, top to bottom.
QList<int> gridNumbers(RegisterWindow &w)
{
    QList<int> nums;
    // Reads column 0 of the view rather than the table, so the result follows the grid's own row
    // order and filtering.
    for (int r = 0; r < w.grid->model()->rowCount(); ++r) {
        QString text = w.grid->model()->index(r, 0).data().toString();
        // Only digit characters are kept, so any decoration around the number in column 0 is
        // dropped; a cell with no digits converts to 0.
        text.remove(QRegularExpression(u"[^0-9]"_s));
        nums.append(text.toInt());
    }
    return nums;
}

// Creates the parent folders first, then writes a small HTML body. It is true only when the file
// opens and some bytes are written. It places the order files that the proforma register looks
// for.
bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("<html><body>SİPARİŞ</body></html>") > 0;
}

} // namespace

// Each test gets a fresh HESAP table with four rows and a fresh PROFORMA table with three. Both
// are copied into a DATA folder under a temporary root and opened through the shared catalogue
// store.
class TestRegisterWindows : public QObject
{
    Q_OBJECT

    // The data folder lies one level down in a temporary root, so that the
    // register folders beside it are removed with the test's files.
    std::unique_ptr<QTemporaryDir> m_root;
    // Ends with a slash, so "../" appended to it resolves to the temporary root once the path is
    // cleaned.
    QString m_dataPath;
    StoreTable *hesap() { return catalogueStore().TBHESAP; }
    StoreTable *prof() { return catalogueStore().TBPROF; }
    // For example, a data path of <root>/DATA/ and "12-sip.html" clean to
    // <root>/__proformalar/2024-03/12-sip.html.
    QString orderPath(const char *name)
    {
        return QDir::cleanPath(m_dataPath + u"../__proformalar/2024-03/"_s + u(name));
    }

private Q_SLOTS:
    void init()
    {
        // Disconnects whatever the previous test left connected before the data files are
        // replaced.
        catalogueStore().disconnect();
        // The built folder lives only until init returns, so its files are copied into the
        // temporary root below.
        TestDataFolder data;
        QVERIFY(data.addRows(u"HESAP"_s, {row(1, {2024, 1, 10}, "T-200", "BURAK KAYA"),
                                          row(2, {2023, 5, 2}, "A-100", "ALİ ÖZ"),
                                          row(3, {2024, 1, 10}, "T-150", "CAN UÇAR"),
                                          row(4, {2022, 12, 31}, "B-7", "İSTANBUL ILICA")}));
        // Proformas 12 and 13 get order files below and 14 does not, so the ordered-only filter
        // keeps 12 and 13.
        QVERIFY(data.addRows(u"PROFORMA"_s, {row(12, {2024, 3, 5}, "P-1", "ALİ ÖZ", ""),
                                             row(13, {2024, 3, 6}, "P-2", "CAN UÇAR", "abc"),
                                             row(14, {2024, 3, 7}, "P-3", "DENİZ ER", "")}));
        m_root = std::make_unique<QTemporaryDir>();
        m_dataPath = m_root->path() + u"/DATA/"_s;
        QVERIFY(QDir().mkpath(m_dataPath));
        for (const QFileInfo &fi : QDir(data.path()).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(fi.filePath(), m_dataPath + fi.fileName()));
        // The data folder is set before connecting, alongside the store's own connection to the
        // same path.
        appState().dataFolder = m_dataPath;
        QVERIFY(catalogueStore().connect(m_dataPath));
        QVERIFY(hesap()->open());
        QVERIFY(prof()->open());
        hesap()->setOrderFields({u"NUM"_s});
        prof()->setOrderFields({u"NUM"_s});
        QVERIFY(writeFile(orderPath("12-sip.html")));
        QVERIFY(writeFile(orderPath("13-ABC-sip.html")));
    }

    void cleanup()
    {
        // Disconnects first, then removes the whole temporary root, which takes the data and
        // register folders with it.
        catalogueStore().disconnect();
        m_root.reset();
    }

    // Each case starts on row 1. A typed value with no match leaves the register on row 1. The
    // date 10012024 matches rows 1 and 3 and lands on the first. "t-1" matches T-150 (row 3) and
    // not T-200. "ist" reaches İSTANBUL ILICA through the dotted capital İ.
    void findFieldMovesToRow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("id") << "edBulID"
                            << "3" << 3;
        QTest::newRow("id without a row") << "edBulID"
                                          << "99" << 1;
        QTest::newRow("date, first of two") << "edBulTarih"
                                            << "10012024" << 1;
        QTest::newRow("date of a later row") << "edBulTarih"
                                             << "31122022" << 4;
        QTest::newRow("tracking prefix, lower case") << "edBulTakip"
                                                     << "t-1" << 3;
        QTest::newRow("tracking without a row") << "edBulTakip"
                                                << "X" << 1;
        QTest::newRow("customer, Turkish i") << "edBulMusteri"
                                             << "ist" << 4;
        QTest::newRow("customer, lower case") << "edBulMusteri"
                                              << "can u" << 3;
    }
    void findFieldMovesToRow()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        // Row 1 is made current before the window opens, so a failed search can be told apart by
        // staying there.
        hesap()->first();
        CalculationRegisterWindow w(hesap());
        auto *edit = w.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        // The cursor is put at position 0 so the typed text is the field's whole value.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, typed);
        QCOMPARE(hesap()->value(u"NUM"_s).toInt(), expected);
        // The grid and the notes follow the register.
        QCOMPARE(gridNumbers(w).value(w.grid->currentIndex().row()), expected);
        QCOMPARE(w.notes->toPlainText(), u"not "_s + QString::number(expected));
    }

    // The orders follow the fixture rows. By date: 2022-12-31 (4), 2023-05-02 (2), then 2024-01-10
    // for rows 1 and 3. By tracking code: A-100 (2), B-7 (4), T-150 (3), T-200 (1). An empty index
    // means NUM order.
    void titleSelectsOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("#") << "#"
                           << "" << QList<int>{1, 2, 3, 4};
        QTest::newRow("Tarih") << "Tarih"
                               << "byTARIH" << QList<int>{4, 2, 1, 3};
        QTest::newRow("Müşteri") << u"Müşteri"_s << "byADSOYAD" << QList<int>{2, 1, 3, 4};
        QTest::newRow("Takip Kodu") << "Takip Kodu"
                                    << "byTAKIP" << QList<int>{2, 4, 3, 1};
        // Titles without an order leave the current one.
        QTest::newRow("Boyutlar") << "Boyutlar"
                                  << "byTAKIP" << QList<int>{2, 4, 3, 1};
        // The row name is passed as UTF-8 bytes because this title holds a non-ASCII letter.
        QTest::newRow(u"Tanım"_s.toUtf8()) << u"Tanım"_s << "byTAKIP" << QList<int>{2, 4, 3, 1};
    }
    void titleSelectsOrder()
    {
        QFETCH(QString, title);
        QFETCH(QString, index);
        QFETCH(QList<int>, order);
        // Every case starts on the tracking order at row 1, so titles without an order of their
        // own must leave byTAKIP in place.
        QVERIFY(hesap()->setIndexName(u"byTAKIP"_s));
        QVERIFY(hesap()->locate(u"NUM"_s, 1));
        CalculationRegisterWindow w(hesap());
        w.show();
        // The window must be exposed before the header's section positions and sizes are
        // meaningful for the click point.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView *header = w.grid->horizontalHeader();
        // Scans every column; if a title appeared twice, the last match would win, and -1 remains
        // when none matches.
        int column = -1;
        for (int c = 0; c < w.grid->model()->columnCount(); ++c)
            if (w.grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                column = c;
        QVERIFY(column >= 0);
        // Clicks the middle of the title's section, measured in viewport coordinates, and halfway
        // down the header's height.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(hesap()->indexName(), index);
        QCOMPARE(gridNumbers(w), order);
        // The pressed title is the one of the register's order.
        const int pressed = w.pressedColumn();
        // Maps each index name back to the title that selects it, with an empty index standing for
        // the "#" title.
        QCOMPARE(w.grid->model()->headerData(pressed, Qt::Horizontal).toString(),
                 index.isEmpty()           ? u"#"_s
                 : index == u"byTARIH"_s   ? u"Tarih"_s
                 : index == u"byADSOYAD"_s ? u"Müşteri"_s
                                           : u"Takip Kodu"_s);
        // The current row stays current across the new order.
        QCOMPARE(hesap()->value(u"NUM"_s).toInt(), 1);
    }

    void f9FocusesTrackingField()
    {
        CalculationRegisterWindow w(hesap());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_F9);
        QVERIFY(w.findTrackingCode->hasFocus());
    }

    // Starts on row 14, which has no order file, so switching on the filter must move the register
    // off the hidden row.
    void onlyOrderedFilters()
    {
        QVERIFY(prof()->locate(u"NUM"_s, 14));
        ProformaRegisterWindow w(prof());
        QCOMPARE(gridNumbers(w), (QList<int>{12, 13, 14}));
        QVERIFY(!w.showOrderButton->isEnabled());
        // Ordered rows on green, the others white; the current row black.
        const auto background = [&](int viewRow) {
            // Column 1 is sampled for the row colour; view rows are counted after filtering.
            return w.grid->model()->index(viewRow, 1).data(Qt::BackgroundRole).value<QColor>();
        };
        // Row 14, the current row, is the third view row before filtering.
        QCOMPARE(background(2), QColor(Qt::black));
        QVERIFY(background(0) != QColor(Qt::white) && background(0) != QColor(Qt::gray));
        QCOMPARE(background(0), background(1));

        w.onlyOrderedBox->click();
        QCOMPARE(gridNumbers(w), (QList<int>{12, 13}));
        QCOMPARE(prof()->value(u"NUM"_s).toInt(), 12); // the hidden row gave way
        QVERIFY(w.showOrderButton->isEnabled());
        QCOMPARE(background(0), QColor(Qt::gray));

        // Finding only reaches the listed rows.
        QTest::keyClicks(w.findTrackingCode, u"p-3"_s);
        QCOMPARE(prof()->value(u"NUM"_s).toInt(), 12);
        QTest::keyClicks(w.findNumber, u"13"_s);
        QCOMPARE(prof()->value(u"NUM"_s).toInt(), 13);
        QVERIFY(w.showOrderButton->isEnabled());

        // An order file removed from disk drops its row at the next refresh.
        QVERIFY(QFile::remove(orderPath("13-ABC-sip.html")));
        // The register re-checks the order files on disk only when refreshed; until then row 13
        // would stay listed.
        w.refreshRows();
        QCOMPARE(gridNumbers(w), (QList<int>{12}));
        QCOMPARE(prof()->value(u"NUM"_s).toInt(), 12);

        // Switching the filter off lists all three rows again, whatever files are missing.
        w.onlyOrderedBox->click();
        QCOMPARE(gridNumbers(w), (QList<int>{12, 13, 14}));
        w.onlyOrderedBox->click();
        w.chooseButton->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.onlyOrderedBox->isChecked());
    }

    // The editor stub changes the customer and then returns Rejected. The window must then drop
    // the edit, so the table is no longer editing and the old name ALİ ÖZ returns.
    void editNotEndingWithOkCancelsChanges()
    {
        QString caption;
        const HeaderEditor editor = [&](StoreTable *t, const QString &c, QWidget *) {
            caption = c;
            t->setUserText(u"ADSOYAD"_s, u"değişik"_s);
            return int(QDialog::Rejected);
        };
        QVERIFY(hesap()->locate(u"NUM"_s, 2));
        CalculationRegisterWindow w(hesap(), editor);
        QVERIFY(w.editButton->isEnabled());
        w.editButton->click();
        QCOMPARE(caption, u"Hesap Dosyası (Düzelt)"_s);
        QVERIFY(!hesap()->isEditing());
        QCOMPARE(hesap()->text(u"ADSOYAD"_s), u"ALİ ÖZ"_s);
        QVERIFY(w.chooseButton->isEnabled());
    }

    // Typed angle brackets never reach the fields: "a<b>i" becomes "abi" and "<x>" adds only x to
    // the note "not 14". F6 accepts and stores. The tracking code comes back upper-cased with the
    // Turkish dotted İ.
    void proformaHeaderRefusesAngles()
    {
        QVERIFY(prof()->locate(u"NUM"_s, 14));
        QVERIFY(beginEdit(*prof()));
        ProformaHeaderDialog dlg(prof(), u"Proforma (Düzelt)"_s, false);
        dlg.trackingCodeEdit->clear();
        QTest::keyClicks(dlg.trackingCodeEdit, u"a<b>i"_s);
        dlg.notesEdit->moveCursor(QTextCursor::End);
        QTest::keyClicks(dlg.notesEdit, u"<x>"_s);
        QCOMPARE(dlg.trackingCodeEdit->text(), u"abi"_s);
        QVERIFY(!dlg.notesEdit->toPlainText().contains(u"<"_s));
        QTest::keyClick(&dlg, Qt::Key_F6);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!prof()->isEditing());
        QCOMPARE(prof()->text(u"TAKIPKODU"_s), u"ABİ"_s);
        QCOMPARE(prof()->text(u"ACIKLAMA"_s), u"not 14x"_s);
    }

    // An answer of -1 queues no reply and expects no question, because nothing was typed. "yeni"
    // is stored upper-cased as YENİ.
    void closingQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes saves")
            << int(Dialogs::Answer::Yes) << true << false << int(QDialog::Accepted) << u"YENİ"_s;
        QTest::newRow("no cancels")
            << int(Dialogs::Answer::No) << true << false << int(QDialog::Rejected) << u"P-1"_s;
        QTest::newRow("cancel stays")
            << int(Dialogs::Answer::Cancel) << true << true << int(QDialog::Rejected) << u"P-1"_s;
        QTest::newRow("no change, no question")
            << -1 << false << false << int(QDialog::Rejected) << u"P-1"_s;
    }
    void closingQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, typed);
        QFETCH(bool, stillOpen);
        QFETCH(int, result);
        QFETCH(QString, stored);
        FakeDialogs fake;
        if (answer >= 0)
            fake.yesNoCancel.enqueue(Dialogs::Answer(answer));
        QVERIFY(prof()->locate(u"NUM"_s, 12));
        // The dialog works on a row already in edit, so its close path decides whether that edit
        // is posted, cancelled or kept open.
        QVERIFY(beginEdit(*prof()));
        ProformaHeaderDialog dlg(prof(), u"Proforma (Yeni)"_s);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (typed) {
            dlg.trackingCodeEdit->selectAll();
            QTest::keyClicks(dlg.trackingCodeEdit, u"yeni"_s);
        }
        dlg.close();
        QCOMPARE(fake.allTexts(),
                 answer >= 0 ? QStringList{u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s}
                             : QStringList{});
        QCOMPARE(dlg.isVisible(), stillOpen);
        QCOMPARE(prof()->isEditing(), stillOpen);
        // The result is only compared once the dialog has closed. When it stays open, the pending
        // edit is cancelled so the stored code below reads the untouched value.
        if (!stillOpen)
            QCOMPARE(dlg.result(), result);
        else
            prof()->cancel();
        QCOMPARE(prof()->text(u"TAKIPKODU"_s), stored);
    }

    // The opener of a saved calculation: the register opens on its last row,
    // "SEÇ" hands on the row's file after the opener's checks.
    void chooseCalculationFile_data()
    {
        // An empty array means no file is written at all, which gives the missing-file case.
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("message");
        QTest::newRow("good file")
            << (offers::headerBytes() + QByteArray(64, '\0')) << true << QString();
        QTest::newRow("missing file") << QByteArray() << false << u"\"%1\" bulunamadı."_s;
        QTest::newRow("unknown header")
            << QByteArray(80, 'x') << false << u"Havuz Hesap Dosyasının sürümü uygun değil."_s;
    }
    void chooseCalculationFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, chosen);
        QFETCH(QString, message);
        FakeDialogs fake;
        // This is the file the opener is expected to hand on for row 4, the last row in NUM order
        // and the one the register opens on.
        const QString file = QDir::cleanPath(m_dataPath + u"../__hesaplar/2022-12/4.hvz"_s);
        if (!contents.isEmpty()) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        hesap()->first();
        int shownOn = -1;
        // A zero-delay timer runs once the modal register's event loop is running. It records the
        // row shown and presses choose. Without a modal register it does nothing, and shownOn
        // stays -1.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<CalculationRegisterWindow *>(QApplication::activeModalWidget());
            if (!w)
                return;
            shownOn = hesap()->value(u"NUM"_s).toInt();
            w->chooseButton->click();
        });
        const std::optional<QString> path = ::chooseCalculationFile(nullptr);
        QCOMPARE(shownOn, 4);
        QCOMPARE(path.has_value(), chosen);
        if (chosen)
            QCOMPARE(QFileInfo(*path).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        // A message with %1 is filled with the native-separator form of the returned path, or of
        // the expected file when none came back.
        QCOMPARE(fake.allTexts(),
                 message.isEmpty()
                     ? QStringList()
                     : QStringList{message.contains(u"%1"_s)
                                       ? message.arg(QDir::toNativeSeparators(path.value_or(file)))
                                       : message});
    }

    // The number of a row shows read-only; a new row reads "Yeni" until it
    // has a number.
    void numberFieldOfNewAndSavedRows()
    {
        // A new row still has no number, which is what makes the dialog show "Yeni".
        QVERIFY(hesap()->append());
        hesap()->setValue(u"TARIH"_s, QDate(2024, 3, 8));
        {
            CalculationHeaderDialog dlg(hesap(), u"Hesap Dosyası (Yeni)"_s);
            QCOMPARE(dlg.numberField->text(), u"Yeni"_s);
            QVERIFY(dlg.numberField->isReadOnly());
            QCOMPARE(dlg.property("helpContext").toInt(), 500);
        }
        hesap()->cancel();
        QVERIFY(prof()->locate(u"NUM"_s, 13));
        QVERIFY(beginEdit(*prof()));
        ProformaHeaderDialog dlg(prof(), u"Proforma (Düzelt)"_s, false);
        QCOMPARE(dlg.numberField->text(), u"13"_s);
        QVERIFY(dlg.numberField->isReadOnly());
        prof()->cancel();
    }

    void loadButtonCancelsTheNewRow()
    {
        // The new row is dated but otherwise empty apart from the customer letter typed below.
        QVERIFY(prof()->append());
        prof()->setValue(u"TARIH"_s, QDate(2024, 3, 8));
        ProformaHeaderDialog dlg(prof(), u"Proforma (Yeni)"_s);
        QTest::keyClicks(dlg.customerEdit, u"x"_s);
        dlg.loadButton->click();
        // The load button closes the dialog with its own result and drops the appended row, so the
        // table keeps its original three rows and is not left editing.
        QCOMPARE(dlg.result(), ProformaHeaderDialog::LoadResult);
        QVERIFY(!prof()->isEditing());
        QCOMPARE(prof()->recordCount(), 3);
    }
};

QTEST_MAIN(TestRegisterWindows)
#include "test_registerwindows.moc"
