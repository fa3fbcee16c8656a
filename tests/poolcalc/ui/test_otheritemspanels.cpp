// Wiring of the calculation window's last step: the group tree with its find
// field, "SEÇ" and "EKLE"; the product list; the user-defined items with the
// group chooser; the mechanical and electrical line grids with their dialog.
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/ui/worklinedialog.h"
#include "poolcalc/selection.h"
#include "poolcalc/ui/captionlabel.h"
#include "poolcalc/ui/groupchooserdialog.h"
#include "poolcalc/ui/poolcalculationwindow.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace pool;

namespace
{

// Builds one GRUPLAR row. A PARENTID of 0 makes a top-level group, which is why groups 1 and 2
// below become the tree's two top items and group 3 becomes a child of group 2.
QVariantMap groupRow(int id, int parent, const char *code, const char *name)
{
    return {{"ID", id}, {"PARENTID", parent}, {"KOD", u(code)}, {"TANIM", u(name)}};
}

// Builds one URUNLER row with the same value in FIYAT and FIYATENG. BIRIM "ADET" and KDV 8 are the
// values that the group panel's unit label and VAT box are later expected to show.
QVariantMap productRow(const char *code, const char *name, double price)
{
    return {{"KOD", u(code)}, {"TANIM", u(name)}, {"TUR", 1},   {"FIYAT", price},
            {"FIYATENG", price}, {"BIRIM", u"ADET"_s}, {"KDV", 8}};
}

// Runs `step` on the modal window that opens next.
template <typename Window> void onNextModal(const std::function<void(Window *)> &step)
{
    // With a zero delay, the step runs as soon as the event loop spins, which is inside the
    // modal's own loop started by the click that follows. So this must be called before that
    // click. If the active modal is not a Window, the step is skipped and the test sees the
    // dialog's effects missing.
    QTimer::singleShot(0, [step] {
        if (auto *w = qobject_cast<Window *>(QApplication::activeModalWidget()))
            step(w);
    });
}

} // namespace

// Each slot builds its own calculation window on one shared catalogue. Rows in the shared memory
// tables TBMEKANIK and TBELK must be cleared by the slot that added them.
class TestOtherItemsPanels : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    // A calculation window on the test catalogue whose report builds are counted.
    struct Window {
        // Counts the calls to buildReport, so a test can check that an action rebuilt the report
        // exactly once or at least a given number of times.
        int builds = 0;
        std::unique_ptr<PoolCalculationWindow> w;
        explicit Window(const QString &folder)
        {
            CalculationWindowServices services;
            // The lambda captures this, so the count lands in this Window object. It returns an
            // empty report because only the number of calls is checked.
            services.buildReport = [this](CalculationState &) {
                ++builds;
                return QList<QStringList>{};
            };
            w = std::make_unique<PoolCalculationWindow>(folder, services);
            // Clears the changed flag after construction, so a later changed() of true proves that
            // the tested action set it.
            w->state().markChanged(false);
        }
        qsizetype added() const
        {
            // The equipment list starts with kFixedSlotCount fixed slots. Subtracting them gives 0
            // for a fresh window and 1 after one add.
            return w->state().equipment().size() - EquipmentSlot::kFixedSlotCount;
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        // Sets a decimal comma and a dot for grouping, which is why the price 1.5 is later shown
        // as "1,5".
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(m_data.isValid());
        // FİLTRELER (code 02) is inserted before POMPALAR (code 01). The tree still lists POMPALAR
        // first, which shows that top groups are ordered by code rather than by row order.
        QVERIFY(m_data.addRows("GRUPLAR", {groupRow(1, 0, "02", "FİLTRELER"),
                                           groupRow(2, 0, "01", "POMPALAR"),
                                           groupRow(3, 2, "0101", "Sirkülasyon Pompaları")}));
        QVERIFY(m_data.addRows("URUNLER", {productRow("P-1", "MAVİ POMPA", 100),
                                           productRow("F-1", "FİLTRE 500", 300)}));
        // URUNGRP links each product code to a group ID. P-1 sits in subgroup 3, which is where
        // the finder item's group code "0101" later comes from.
        QVERIFY(m_data.addRows("URUNGRP", {{{"URUN", "P-1"}, {"GRUP", 3}},
                                           {{"URUN", "F-1"}, {"GRUP", 1}}}));
        m_data.makeCurrent();
        // Must come after makeCurrent so that the catalogue is read from the prepared test folder.
        QVERIFY(openCatalogue());
        // The memory tables outlive each window, so they are emptied once here to give the slots a
        // known starting state.
        memoryTables().TBMEKANIK.clear();
        memoryTables().TBELK.clear();
    }
    void cleanupTestCase() { closeCatalogue(); }

    void controlsSitOnTheirPanels()
    {
        Window win(m_data.path());
        // Pairs each wizard section with the object names that must be found under that section's
        // own panel, not merely anywhere in the window.
        const QList<std::pair<int, QStringList>> panels{
            {wizard::ProductList, {"edUrunBul", "cbUrunBul", "dbgUrunler", "ceUrunMik", "btnUrunEkle"}},
            {wizard::GroupProducts,
             {"TV", "edGrupBul", "btnDigerSec", "ceMiktar", "ceDigerKDV", "lbDigerBirim", "btnDigerEkle"}},
            {wizard::Mechanical, {"DBGrid1", "btnmekekle", "btnmekduzelt", "btnmeksil", "cbMekanikTek"}},
            {wizard::Electrical, {"DBGrid2", "btnelkekle", "btnelkduzelt", "btnelksil", "cbElkTek"}},
            {wizard::UserItems,
             {"edDiger", "ceMik1", "edBirim1", "ceFiyat1", "ceuserkdv", "edGrup1", "edGrup2", "btnUserGrup", "btnDiger"}}};
        // QVERIFY2 prints the missing name, so a failure points at the exact control.
        for (const auto &[section, names] : panels) {
            for (const QString &name : names)
                QVERIFY2(win.w->sectionPanel(section)->findChild<QWidget *>(name),
                         qPrintable(name));
        }
        QCOMPARE(win.w->userUnitEdit->text(), u"Adet"_s);
        QCOMPARE(win.w->userPriceLabel->text(), u"Fiyat (€)"_s);
        QCOMPARE(win.w->productOrderList->itemText(1), u"Tanıma Göre"_s);
        // The tree: top groups by code, fully expanded, the first selected.
        QTreeWidget *tree = win.w->groupTree;
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"POMPALAR"_s);
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        // The first top group starts as the current item, so "SEÇ" is enabled at once. Every add
        // button stays disabled until a product, group or quantity is supplied.
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        QVERIFY(win.w->groupChooseButton->isEnabled());
        QVERIFY(!win.w->groupAddButton->isEnabled());
        QVERIFY(!win.w->productAddButton->isEnabled());
        QVERIFY(!win.w->userAddButton->isEnabled());
        QVERIFY(!win.w->mechanicalButtons.edit->isEnabled());
    }

    void groupTreeItem()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        Window win(m_data.path());
        PoolCalculationWindow &w = *win.w;
        // The lower-case "sirk" finds "Sirkülasyon Pompaları", so the find field matches without
        // regard to case and reaches subgroups.
        QTest::keyClicks(w.groupFindEdit, u"sirk"_s);
        QCOMPARE(w.groupTree->currentItem()->text(0), u"Sirkülasyon Pompaları"_s);
        // Enter on a group with subgroups closes and opens it.
        w.groupTree->setCurrentItem(w.groupTree->topLevelItem(0));
        QTest::keyClick(w.groupTree, Qt::Key_Return);
        QVERIFY(!w.groupTree->topLevelItem(0)->isExpanded());
        QTest::keyClick(w.groupTree, Qt::Key_Return);
        QVERIFY(w.groupTree->topLevelItem(0)->isExpanded());

        // Queues the answer the fake selector gives. The caption shows that the chooser is opened
        // on the current group, POMPALAR, set as current above.
        selector.byCode.enqueue(u"P-1"_s);
        w.groupChooseButton->click();
        QCOMPARE(selector.requests.constLast().caption, u"\"POMPALAR\" seçiniz"_s);
        QCOMPARE(w.groupUnitLabel->text(), u"ADET"_s);
        QCOMPARE(w.groupVatBox->value(), 8.0);
        QCOMPARE(w.groupProductLabel->text(), u"MAVİ POMPA"_s);
        // A product alone is not enough; the add button waits for a non-zero quantity.
        QVERIFY(!w.groupAddButton->isEnabled());
        w.groupQuantityBox->setValue(2);
        QVERIFY(w.groupAddButton->isEnabled());
        w.groupAddButton->click();
        QCOMPARE(win.added(), 1);
        QCOMPARE(w.state().equipment().constLast().kind, quint8(EquipmentSlot::kGroupTreeItem));
        QCOMPARE(w.state().equipment().constLast().quantity, 2.0);
        // After an add, the quantity, the product label and the button are reset, so the same
        // product cannot be added twice by a second click.
        QCOMPARE(w.groupQuantityBox->value(), 0.0);
        QVERIFY(w.groupProductLabel->text().isEmpty());
        QVERIFY(!w.groupAddButton->isEnabled());
        QVERIFY(w.state().changed());
        QCOMPARE(win.builds, 1);
        // The add shows no message box; FakeDialogs records any dialog in log.
        QVERIFY(dialogs.log.isEmpty());
    }

    void productList()
    {
        FakeDialogs dialogs;
        Window win(m_data.path());
        PoolCalculationWindow &w = *win.w;
        // The list is read when it is first needed, not when the window opens.
        QCOMPARE(w.productGrid->model()->rowCount(), 0);
        QTest::keyClicks(w.productFindEdit, u"p"_s);
        QCOMPARE(w.productGrid->model()->rowCount(), 2);
        // The rows are sorted by code, F-1 then P-1, so the match for "p" is row 1.
        QCOMPARE(w.productGrid->currentIndex().row(), 1); // F-1, P-1 by code
        // By name the chosen product stays chosen.
        w.productOrderList->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
        // pick would send it.
        Q_EMIT w.productOrderList->activated(1);
        // After re-sorting by name, the current row still holds P-1, whatever row number it now
        // has.
        QCOMPARE(w.productGrid->model()->index(w.productGrid->currentIndex().row(), 0).data(),
                 QVariant(u"P-1"_s));
        QVERIFY(!w.productAddButton->isEnabled());
        w.productQuantityBox->setValue(3);
        QVERIFY(w.productAddButton->isEnabled());
        w.productAddButton->click();
        QCOMPARE(win.added(), 1);
        const EquipmentSlot &item = w.state().equipment().constLast();
        QCOMPARE(item.kind, quint8(EquipmentSlot::kFinderItem));
        QCOMPARE(item.productCode, u"P-1"_s);
        // The group code is taken from the product's URUNGRP link, group 3 with code 0101.
        QCOMPARE(item.groupCode, u"0101"_s);
        QCOMPARE(item.quantity, 3.0);
    }

    void userItem()
    {
        FakeDialogs dialogs;
        Window win(m_data.path());
        PoolCalculationWindow &w = *win.w;
        QTest::keyClicks(w.userDescriptionEdit, u"Kaplama"_s);
        w.userQuantityBox->setValue(4);
        w.userPriceBox->setValue(12.5);
        QVERIFY(!w.userAddButton->isEnabled()); // no group yet
        // The chooser lists the two top groups and the subgroup. Row 1 holds the subgroup under
        // POMPALAR, so both group edits are filled from one pick.
        onNextModal<GroupChooserDialog>([](GroupChooserDialog *d) {
            QCOMPARE(d->groupList->count(), 3);
            d->groupList->setCurrentRow(1); // the tab-indented subgroup
            d->okButton->click();
        });
        w.userGroupButton->click();
        // The edits show the names in title case, while the stored item below holds them in upper
        // case.
        QCOMPARE(w.userGroupEdit->text(), u"Pompalar"_s);
        QCOMPARE(w.userSubgroupEdit->text(), u"Sirkülasyon Pompaları"_s);
        QVERIFY(w.userAddButton->isEnabled());
        w.userAddButton->click();
        QCOMPARE(win.added(), 1);
        const EquipmentSlot &item = w.state().equipment().constLast();
        QCOMPARE(item.kind, quint8(EquipmentSlot::kUserItem));
        QCOMPARE(item.groupName, u"POMPALAR"_s);
        QCOMPARE(item.subgroupName, u"SİRKÜLASYON POMPALARI"_s);
        QCOMPARE(item.unitPrice, 12.5);
        // The unit comes from the unit edit's default "Adet", since the test never types one.
        QCOMPARE(item.unit, u"Adet"_s);
        QVERIFY(w.userDescriptionEdit->text().isEmpty());
        QCOMPARE(w.userPriceBox->value(), 0.0);
        QVERIFY(!w.userAddButton->isEnabled());
    }

    void workLines()
    {
        FakeDialogs dialogs;
        Window win(m_data.path());
        PoolCalculationWindow &w = *win.w;
        // The window must be shown and exposed before the mouse clicks on the grid's viewport can
        // reach real cells.
        w.show();
        w.goToSection(wizard::Electrical - 1, true);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString title;
        // "Save" stores the line and "exit" closes the dialog. The title is captured to tell the
        // add mode from the edit mode.
        onNextModal<offers::WorkLineDialog>([&title](offers::WorkLineDialog *d) {
            title = d->windowTitle();
            d->descriptionEdit->setPlainText(u"Pano montajı"_s);
            d->saveButton->click();
            d->exitButton->click();
        });
        w.electricalButtons.add->click();
        QCOMPARE(title, u"Elektrik Tesisatı ve İşçilik (Ekle)"_s);
        QCOMPARE(w.electricalGrid->rowCount(), 1);
        QCOMPARE(w.electricalGrid->item(0, 0)->text(), u"Pano montajı"_s);
        QCOMPARE(w.electricalGrid->item(0, 2)->text(), u"Adet"_s);
        QVERIFY(w.state().changed());
        QCOMPARE(win.builds, 1);
        QVERIFY(w.electricalButtons.edit->isEnabled());
        // Adding the first electrical line marks the Electrical section as done.
        QVERIFY(w.state().sectionDone(wizard::Electrical));

        onNextModal<offers::WorkLineDialog>([&title](offers::WorkLineDialog *d) {
            title = d->windowTitle();
            d->exitButton->click();
        });
        w.electricalButtons.edit->click();
        QCOMPARE(title, u"Elektrik Tesisatı ve İşçilik (Düzelt)"_s);

        // A double click opens the line under it.
        onNextModal<offers::WorkLineDialog>([&title](offers::WorkLineDialog *d) {
            title = d->windowTitle() + d->descriptionEdit->toPlainText();
            d->exitButton->click();
        });
        const QRect cell = w.electricalGrid->visualItemRect(w.electricalGrid->item(0, 0));
        // Checks that the cell's centre is visible before clicking it, and prints the point if it
        // is not.
        QVERIFY2(w.electricalGrid->viewport()->rect().contains(cell.center()),
                 qPrintable(u"%1,%2"_s.arg(cell.center().x()).arg(cell.center().y())));
        // The single click makes row 0 current before the double click opens that line for
        // editing.
        QTest::mouseClick(w.electricalGrid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.electricalGrid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(title, u"Elektrik Tesisatı ve İşçilik (Düzelt)Pano montajı"_s);

        // "Tek Kalem Yaz" goes to the calculation.
        auto *single = w.findChild<QCheckBox *>(u"cbElkTek"_s);
        single->click();
        // The checkbox state is stored in the calculation under the checkbox's object name, as 1
        // when checked.
        QCOMPARE(w.state().list(u"cbElkTek"_s), 1);

        w.electricalButtons.remove->click();
        QCOMPARE(w.electricalGrid->rowCount(), 0);
        // Removing from the grid also deletes the record from the TBELK memory table, and editing
        // is disabled once no row is left.
        QCOMPARE(memoryTables().TBELK.recordCount(), 0);
        QVERIFY(!w.electricalButtons.edit->isEnabled());
        QVERIFY(dialogs.log.isEmpty());
        // On an empty list a double click adds a line.
        onNextModal<offers::WorkLineDialog>([&title](offers::WorkLineDialog *d) {
            title = d->windowTitle();
            d->exitButton->click();
        });
        // With no rows, the point (20,20) hits empty viewport. The double click opens the add
        // dialog, and leaving without saving adds nothing.
        QTest::mouseDClick(w.electricalGrid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(title, u"Elektrik Tesisatı ve İşçilik (Ekle)"_s);
        QCOMPARE(w.electricalGrid->rowCount(), 0);

        // A file load refills the tables with their signals blocked; the
        // window shows the lines when it refreshes.
        MemoryTable &mechanical = memoryTables().TBMEKANIK;
        {
            // While the blocker lives, the table's change signals are held back, so the grid stays
            // stale until refresh() reads the table again.
            const QSignalBlocker block(&mechanical);
            mechanical.appendRowsAsRead({{{u"TANIM"_s, u"Boru montajı"_s}, {u"FIYAT"_s, 1.5}}});
        }
        w.refresh();
        QCOMPARE(w.mechanicalGrid->rowCount(), 1);
        // Column 3 shows FIYAT with the decimal comma set in initTestCase.
        QCOMPARE(w.mechanicalGrid->item(0, 3)->text(), u"1,5"_s);
        QVERIFY(w.mechanicalButtons.remove->isEnabled());
        // The line chosen in the grid stays chosen through a refresh.
        mechanical.appendRow({{u"TANIM"_s, u"İkinci"_s}});
        // Moving the current cell from row 0 to row 1 makes sure a change is seen. The check then
        // shows that both the grid row and the table's record number stay at 1 after the refresh.
        w.mechanicalGrid->setCurrentCell(0, 0);
        w.mechanicalGrid->setCurrentCell(1, 0);
        w.refresh();
        QCOMPARE(w.mechanicalGrid->currentRow(), 1);
        QCOMPARE(mechanical.recNo(), 1);
        // Leaves TBMEKANIK empty for the other slots.
        mechanical.clear();
    }

    // "Ver" and "Al" of the mechanical lines and of the user-defined items:
    // written through the save dialog, read back through the open dialog; a
    // read marks the calculation changed and rebuilds its report.
    void itemFilesGivenAndTaken()
    {
        QTemporaryDir dir;
        Window win(m_data.path());
        PoolCalculationWindow &w = *win.w;
        QCOMPARE(w.mechanicalFiles.write->toolTip(), u"Tüm Kalemleri bir dosyaya kaydet"_s);
        QCOMPARE(w.userItemFiles.read->toolTip(),
                 u"Kullanıcı tarafından tanımlanan elemanları dosyadan yükle"_s);
        MemoryTable &mechanical = memoryTables().TBMEKANIK;
        mechanical.clear();
        mechanical.appendRow({{u"TANIM"_s, u"Kazı"_s}, {u"MIKTAR"_s, 2}, {u"FIYAT"_s, 10.5}});
        EquipmentSlot user;
        user.kind = EquipmentSlot::kUserItem;
        user.groupCode = u"Z"_s;
        user.groupName = u"AYDINLATMA"_s;
        user.description = u"Kablo"_s;
        user.quantity = 3;
        user.unitPrice = 4;
        w.state().appendItem(user);
        // Adding the item through state() set the changed flag, so it is cleared here to show that
        // writing files never sets it.
        w.state().markChanged(false);

        FakeDialogs d;
        const QString lines = dir.filePath(u"mekanik.hoe"_s);
        const QString items = dir.filePath(u"kullanici.hus"_s);
        // The fake save dialog hands out these paths in order: the first to the mechanical write
        // and the second to the user-item write.
        d.texts << lines << items;
        w.mechanicalFiles.write->click();
        w.userItemFiles.write->click();
        // The items file holds the single user item, so its size is 46 bytes plus one
        // EquipmentSlot::kSize.
        QCOMPARE(QFileInfo(items).size(), 46 + EquipmentSlot::kSize);
        QVERIFY(QFileInfo(lines).size() > 50);
        QVERIFY(!w.state().changed());

        // Taken back: the lines after the question (No appends), the items appended.
        d.texts << lines << items;
        // Only the mechanical read asks a question. This No answer is the single queued reply, and
        // unexpectedQuestion below checks that no other question was asked.
        d.yesNoCancel << Dialogs::Answer::No;
        const int builds = win.builds;
        w.mechanicalFiles.read->click();
        w.userItemFiles.read->click();
        // One line was already there and one was read, giving 2. The user item read is likewise
        // appended next to the existing one.
        QCOMPARE(mechanical.recordCount(), 2);
        QCOMPARE(w.mechanicalGrid->rowCount(), 2);
        QCOMPARE(win.added(), 2);
        QCOMPARE(w.state().equipment().last().description, u"Kablo"_s);
        QVERIFY(w.state().changed());
        // Each of the two reads rebuilds the report at least once.
        QVERIFY(win.builds >= builds + 2);
        QVERIFY(!d.unexpectedQuestion);
        mechanical.clear();
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the modal dialogs need. The moc include
// is required because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestOtherItemsPanels)
#include "test_otheritemspanels.moc"
