// Wiring of the proforma editor window, offscreen: steps, the group tree,
// adding from the product list, keys, and the question on closing.
#include "support/fakedialogs.h"

#include "widgets/htmlviewer.h"
#include "foundation/appstate.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "proforma/ui/proformaeditorwindow.h"
#include "offers/ui/lineeditdialog.h"
#include "poolcalc/ui/steplistdelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

// Each test starts from a catalogue folder that init() builds under a fresh temporary root and
// cleanup() throws away, so no rows or files carry over from one test to the next.
class TestProformaEditorWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Data folder path under m_root, ending in a slash; init() builds the catalogue files in it
    // and points appState().dataFolder at it.
    QString m_data;

    // The window's proforma table is the shared store's TBPROF; one row with a date and a customer
    // name is appended and posted to that table before startNew() runs.
    std::unique_ptr<ProformaEditorWindow> makeWindow()
    {
        ProformaEditorWindow::Services s;
        s.proformas = catalogueStore().TBPROF;
        auto w = std::make_unique<ProformaEditorWindow>(m_data, s);
        StoreTable &t = *catalogueStore().TBPROF;
        t.append();
        t.setValue(u"TARIH"_s, QDate(2025, 7, 1));
        t.setValue(u"ADSOYAD"_s, u"ALİ"_s);
        t.post();
        w->startNew();
        return w;
    }

private Q_SLOTS:
    void init()
    {
        // The shared store drops its connection before m_root is replaced, so it never holds a
        // folder from an earlier test.
        catalogueStore().disconnect();
        m_root = std::make_unique<QTemporaryDir>();
        m_data = m_root->path() + u"/DATA/"_s;
        QString error;
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY2(store::createCatalogueFiles(m_data, &error), qPrintable(error));
        {
            // This writer is a separate store confined to this block, so it is gone before the
            // shared catalogueStore() connects to the same folder.
            CatalogueStore writer;
            QVERIFY(writer.connect(m_data));
            // A child listed before its parent.
            QVERIFY(writer.insertRow(u"GRUPLAR"_s, {{u"ID"_s, 5}, {u"PARENTID"_s, 9},
                                                    {u"KOD"_s, u"0101"_s}, {u"TANIM"_s, u"ALT"_s}},
                                     &error) >= 0);
            // The parent (ID 9, PARENTID 0) goes in after its child (ID 5, PARENTID 9);
            // stepsTreeAndProductList still expects ÜST at the top with ALT under it.
            QVERIFY(writer.insertRow(u"GRUPLAR"_s, {{u"ID"_s, 9}, {u"PARENTID"_s, 0},
                                                    {u"KOD"_s, u"01"_s}, {u"TANIM"_s, u"ÜST"_s}},
                                     &error) >= 0);
            // B-2 is inserted before A-1, yet the grid is expected to show A-1 in row 0, so its
            // order is not insertion order.
            for (const char *code : {"B-2", "A-1"})
                QVERIFY(writer.insertRow(u"URUNLER"_s,
                                         {{u"KOD"_s, QString::fromLatin1(code)},
                                          {u"TANIM"_s, u"ÜRÜN "_s + QString::fromLatin1(code)},
                                          {u"FIYAT"_s, 40.0}, {u"BIRIM"_s, u"Adet"_s},
                                          {u"KDV"_s, 18.0}},
                                         &error) >= 0);
        }
        appState().dataFolder = m_data;
        QVERIFY(catalogueStore().connect(m_data));
        QVERIFY(catalogueStore().TBPROF->open());
    }

    void cleanup()
    {
        // The store lets go of the folder before the temporary directory is deleted.
        catalogueStore().disconnect();
        m_root.reset();
    }

    void stepsTreeAndProductList()
    {
        auto w = makeWindow();
        QCOMPARE(w->objectName(), u"TFPROFORMA"_s);
        QCOMPARE(w->stepList->count(), 5);
        // Step items carry a leading character whose code equals the step number: list index 1
        // gets QChar(2) and index 3 gets QChar(4).
        QCOMPARE(w->stepList->itemText(1), QString(QChar(2)) + u"Ürün Listesi"_s);
        QCOMPARE(w->stepList->itemText(3),
                 QString(QChar(4)) + u"Kullanıcı Tarafından Tanımlanan Elemanlar"_s);
        // currentStep() counts from 1 while list indexes count from 0, so a new proforma opens on
        // the product list, which is at index 1.
        QCOMPARE(w->currentStep(), 2);
        QCOMPARE(w->groupTree->topLevelItemCount(), 1);
        QCOMPARE(w->groupTree->topLevelItem(0)->text(0), u"ÜST"_s);
        QCOMPARE(w->groupTree->topLevelItem(0)->child(0)->text(0), u"ALT"_s);
        QCOMPARE(w->productGrid->item(0, 0)->text(), u"A-1"_s);
        QCOMPARE(w->windowTitle(), u"PROFORMA (Yeni)"_s);

        // Row 1 holds B-2 because A-1 sits in row 0, so the added item's productCode must be B-2.
        w->productGrid->setCurrentCell(1, 0);
        QVERIFY(w->addProductButton->isEnabled());
        w->addProductButton->click();
        QCOMPARE(w->editor().document().items.size(), 1);
        QCOMPARE(w->editor().document().items.at(0).productCode, u"B-2"_s);
        QCOMPARE(w->changedLabel->text(), u"Değişti  "_s);
        // The report links the product cell with an href made of "U" followed by the product code.
        QVERIFY(w->report()->lines().contains(u"<TD class=\"TDR\"><a href=\"UB-2\">B-2</a></td>"_s));
    }

    void pageKeys()
    {
        auto w = makeWindow();
        w->show();
        // With focus on the close button, the page keys go to the window's own handling rather
        // than to a grid.
        w->closeButton->setFocus();
        QTest::keyClick(w.get(), Qt::Key_PageDown);
        QCOMPARE(w->currentStep(), 3);
        w->goToStep(1, false);
        // PageUp on step 1 leaves the window on step 1.
        QTest::keyClick(w.get(), Qt::Key_PageUp);
        QCOMPARE(w->currentStep(), 1);
        // FakeDialogs has empty queues here, so any question on closing would be answered No or
        // Cancel.
        w->editor().setModified(false);
        FakeDialogs dialogs; // the never-saved row goes without a question
        w->close();
    }

    // Enter opens and closes a group node; the step list carries the steps'
    // state; a double click on the empty other-lines grid adds the first line.
    void treeEnterStepMarksAndFirstLine()
    {
        auto w = makeWindow();
        w->show();
        w->activateWindow();
        // Key clicks on the tree are sent only after the window is really active.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTreeWidgetItem *top = w->groupTree->topLevelItem(0);
        w->groupTree->setFocus();
        w->groupTree->setCurrentItem(top);
        // The top node starts expanded; Return collapses it and Enter expands it again, so both
        // keys toggle it.
        QVERIFY(top->isExpanded());
        QTest::keyClick(w->groupTree, Qt::Key_Return);
        QVERIFY(!top->isExpanded());
        QCOMPARE(QApplication::focusWidget(), w->groupTree); // Enter stayed in the tree
        QTest::keyClick(w->groupTree, Qt::Key_Enter);
        QVERIFY(top->isExpanded());

        // Step n maps to list index n - 1 when DoneRole is read.
        const auto done = [&w](int step) {
            return w->stepList->itemData(step - 1, StepListDelegate::DoneRole).toBool();
        };
        QVERIFY(w->stepList->itemDelegate()->inherits("StepListDelegate"));
        // At the start only step 1 is done; adding a product marks step 2.
        QVERIFY(done(1));
        QVERIFY(!done(2) && !done(5));
        QVERIFY(w->stepList->itemData(1, StepListDelegate::VisibleRole).toBool());
        w->productGrid->setCurrentCell(0, 0);
        w->addProductButton->click();
        QVERIFY(done(2));

        QCOMPARE(w->otherLinesGrid->rowCount(), 0);
        QString title;
        QTimer answer;
        // The line dialog is modal, so mouseDClick does not return until it closes. Every 20 ms
        // this timer looks for an active LineEditDialog, fills it and accepts it, then stops so
        // later ticks touch nothing else.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<offers::LineEditDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer.stop();
            title = dialog->windowTitle();
            dialog->descriptionEdit->setText(u"Nakliye"_s);
            dialog->quantityBox->setValue(1);
            dialog->priceBox->setValue(25);
            dialog->accept();
        });
        answer.start(20);
        // The point lies inside the viewport of the still empty grid, where there is no row.
        QTest::mouseDClick(w->otherLinesGrid->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        answer.stop();
        QCOMPARE(title, u"Diğerleri (Ekle)"_s);
        QCOMPARE(w->otherLinesGrid->rowCount(), 1);
        QCOMPARE(w->otherLinesGrid->item(0, 0)->text(), u"Nakliye"_s);
        QVERIFY(done(5));
        w->editor().setModified(false);
        FakeDialogs dialogs;
        w->close();
    }

    void closingAsksAndKeepsOnCancelOrFailedSave()
    {
        auto w = makeWindow();
        w->show();
        w->editor().setModified(true);
        FakeDialogs dialogs;
        // The answers queue up in the order the closes use them: Cancel, then Yes, then No.
        dialogs.yesNoCancel << Dialogs::Answer::Cancel;
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        // Yes, but the month folder cannot be made: the window stays.
        QFile blocker(m_root->path() + u"/__proformalar"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        dialogs.yesNoCancel << Dialogs::Answer::Yes;
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(dialogs.log.last().text, u"Klasör oluşturma hatası."_s);
        // No: closes and the never-saved row is gone.
        const int number = w->editor().registerNumber();
        dialogs.yesNoCancel << Dialogs::Answer::No;
        QVERIFY(w->close());
        QVERIFY(!catalogueStore().TBPROF->locate(u"NUM"_s, number));
        // All three closes asked, and each found a queued answer.
        QVERIFY(!dialogs.unexpectedQuestion);
    }
};

QTEST_MAIN(TestProformaEditorWindow)
#include "test_proformaeditorwindow.moc"
