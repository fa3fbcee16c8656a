// The calculation window's report as an editor: a click on a viewer's link
// goes to the report-click rules, the line dialog TFHEDIT answers, and the
// viewer goes back to the clicked place after the rebuild.
#include "offers/ui/lineeditdialog.h"
#include "poolcalc/ui/calcbox.h"
#include "poolcalc/ui/poolcalculationwindow.h"
#include "support/fakedialogs.h"
#include "widgets/htmlviewer.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace pool;
using namespace Qt::StringLiterals;

namespace
{

// A report of one long detail page whose links are the given targets, each
// named as the report names it (a line's page-break icon "P" + its target).
QList<QStringList> linkedReport(const QStringList &targets)
{
    QStringList detail{u"<html><body>"_s};
    for (int filler = 0; filler < 200; ++filler)
        detail << u"<p>satır "_s + QString::number(filler) + u"</p>"_s;
    for (const QString &t : targets)
        detail << u"<p><a name=\""_s + (t.startsWith(u'-') ? u"P"_s : QString()) + t +
                      u"\" href=\""_s + t + u"\">"_s + t + u"</a></p>"_s;
    detail << u"</body></html>"_s;
    return {{}, detail, {}, {}, {}};
}

PoolParametersInput smallPool()
{
    PoolParametersInput in;
    in.mainPool.width = 8;
    in.mainPool.length = 4;
    in.mainPool.depth = 1.5;
    in.mainPool.computeDerived();
    return in;
}

} // namespace

class TestReportClicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A price link opens TFHEDIT with the line's values; an "N" line has its
    // quantity and unit grey, and the accepted price is stored.
    void priceLinkOpensTheLineDialog()
    {
        FakeDialogs fake;
        int builds = 0;
        CalculationWindowServices services;
        services.buildReport = [&](CalculationState &) {
            ++builds;
            return linkedReport({u"N0"_s, u"B1"_s});
        };
        PoolCalculationWindow w{QString(), services};
        w.state().startNew(smallPool());
        EquipmentSlot pump = w.state().equipment().at(0);
        pump.productCode = u"P-1"_s;
        pump.description = u"Pompa 1 HP"_s;
        pump.quantity = 2;
        pump.unitPrice = 100;
        w.state().setSlot(0, pump);
        w.state().rebuildReport();
        HtmlViewer *detail = w.reportViewers.at(1);

        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<offers::LineEditDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            seen = true;
            QCOMPARE(d->objectName(), u"TFHEDIT"_s);
            QCOMPARE(d->windowTitle(), u"Pompa 1 HP"_s);
            QCOMPARE(d->priceBox->value(), 100.0);
            QVERIFY(!d->quantityBox->isEnabled());
            QVERIFY(!d->unitEdit->isEnabled());
            QVERIFY(!d->discountBox->isVisible()); // discounts on the total
            d->priceBox->setValue(120);
            d->okButton->click();
        });
        const int before = builds;
        Q_EMIT detail->linkClicked(u"N0"_s);
        QVERIFY(seen);
        QCOMPARE(w.state().equipment().at(0).unitPrice, 120.0);
        QCOMPARE(w.state().equipment().at(0).quantity, 2.0);
        QCOMPARE(builds, before + 1);
        QVERIFY(w.state().changed());

        // A pipe run: "Uzunluk", the unit locked, the length editable.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<offers::LineEditDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(d->windowTitle().startsWith(u"BORU : "_s));
            QCOMPARE(d->quantityLabel->text(), u"Uzunluk"_s);
            QVERIFY(d->quantityBox->isEnabled());
            QVERIFY(!d->unitEdit->isEnabled());
            d->quantityBox->setValue(22);
            d->okButton->click();
        });
        Q_EMIT detail->linkClicked(u"B1"_s);
        QCOMPARE(w.state().box(BoxName::ceUz1), 22.0);
        QCOMPARE(w.boxWidget(BoxName::ceUz1)->value(), 22.0);
    }

    // A page break is set, the report rebuilt and the viewer back at the icon.
    void pageBreakJumpsBack()
    {
        FakeDialogs fake;
        CalculationWindowServices services;
        services.buildReport = [](CalculationState &) { return linkedReport({u"-3"_s}); };
        PoolCalculationWindow w{QString(), services};
        w.resize(900, 500);
        w.show();
        w.state().startNew(smallPool());
        w.state().rebuildReport();
        HtmlViewer *detail = w.reportViewers.at(1);
        w.reportTabs->setCurrentIndex(1);
        detail->verticalScrollBar()->setValue(0);
        Q_EMIT detail->linkClicked(u"-3"_s);
        QCOMPARE(int(w.state().equipment().at(2).pageBreak), 1);
        QVERIFY(detail->verticalScrollBar()->value() > 0);
    }

    // Deleting asks first; product links go to the catalogue's page and
    // table lines to their dialog.
    void deleteProductAndTableLinks()
    {
        FakeDialogs fake;
        QStringList pages;
        QList<int> rows;
        CalculationWindowServices services;
        services.buildReport = [](CalculationState &) { return linkedReport({}); };
        services.productPage = [&](const QString &code) { pages << code; };
        services.editTableLine = [&](QWidget *, bool electrical, int row) {
            rows << (electrical ? -row - 1 : row);
            return false;
        };
        PoolCalculationWindow w{QString(), services};
        w.state().startNew(smallPool());
        EquipmentSlot added;
        added.kind = EquipmentSlot::kUserItem;
        added.description = u"Ek kalem"_s;
        w.state().appendItem(added);
        HtmlViewer *detail = w.reportViewers.at(1);

        fake.yesNo << true;
        Q_EMIT detail->linkClicked(u"103"_s);
        QCOMPARE(fake.textsOf(FakeDialogs::Kind::YesNo),
                 QStringList{u"Ek kalem\r\n\r\nSileceğinizden emin misiniz?"_s});
        QCOMPARE(w.state().equipment().size(), 103);

        Q_EMIT detail->linkClicked(u"UKF-750"_s);
        Q_EMIT detail->linkClicked(u"M2"_s);
        Q_EMIT detail->linkClicked(u"E1"_s);
        QCOMPARE(pages, QStringList{u"KF-750"_s});
        QCOMPARE(rows, (QList<int>{1, -1}));
    }
};

QTEST_MAIN(TestReportClicks)
#include "test_reportclicks.moc"
