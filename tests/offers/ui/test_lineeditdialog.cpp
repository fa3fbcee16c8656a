// The line edit dialog as the user sees it.
#include "offers/ui/lineeditdialog.h"
#include "support/fakedialogs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using offers::LineEditDialog;

// Drives LineEditDialog through its public widgets: which fields are shown or enabled, how the
// discounted price is recalculated, and how OK refuses negative values.
class TestLineEditDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The discount rows only while discounts go on the lines; a locked line
    // keeps quantity and unit grey.
    void shownFields()
    {
        LineEditDialog::Options plain;
        plain.quantityLocked = true;
        LineEditDialog a(plain);
        // isVisible stays false until the window is shown, so without show() the hidden-discount
        // checks would pass regardless.
        a.show();
        QVERIFY(!a.discountBox->isVisible());
        QVERIFY(!a.discountedPriceBox->isVisible());
        QVERIFY(!a.quantityBox->isEnabled());
        QVERIFY(!a.unitEdit->isEnabled());
        QVERIFY(!a.descriptionEdit);

        LineEditDialog::Options discounts;
        discounts.lineDiscounts = true;
        discounts.quantityCaption = u"Uzunluk"_s;
        LineEditDialog b(discounts);
        b.show();
        QVERIFY(b.discountBox->isVisible());
        QVERIFY(b.quantityBox->isEnabled());
        QCOMPARE(b.quantityLabel->text(), u"Uzunluk"_s);
    }

    // The discounted price follows price and discount; "%" limits the
    // discount to 100.
    void discountRules()
    {
        LineEditDialog::Options o;
        o.lineDiscounts = true;
        LineEditDialog d(o);
        offers::LineEditValues v;
        v.price = 200;
        v.quantity = 4;
        v.discount = 40;
        v.discountKind = 1;
        d.setValues(v);
        // With a discount amount of 40 spread over a quantity of 4, the discounted price is 200 −
        // 40 / 4 = 190.
        QCOMPARE(d.discountedPriceBox->value(), 190.0);
        d.discountBox->setValue(150);
        d.discountKindList->setCurrentIndex(0);
        // 150 is above the 100 limit for "%", and the box reads 0 after switching to index 0.
        QCOMPARE(d.discountBox->value(), 0.0);
        d.discountBox->setValue(10);
        QCOMPARE(d.discountedPriceBox->value(), 180.0);
        d.priceBox->setValue(100);
        QCOMPARE(d.discountedPriceBox->value(), 90.0);
        // The price is shown without decimals, while the weight follows QLocale formatting.
        QCOMPARE(d.priceBox->text(), u"100"_s);
        d.weightBox->setValue(1.25);
        QCOMPARE(d.weightBox->text(), QLocale().toString(1.25));
    }

    // "&TAMAM" names the negative fields and stays open.
    void refusesNegativeValues()
    {
        FakeDialogs dialogs;
        LineEditDialog d(LineEditDialog::Options{});
        d.show();
        d.quantityBox->setValue(-1);
        d.okButton->click();
        // Only the negative quantity is named, and the dialog stays open. Once the value is
        // corrected, OK accepts.
        QCOMPARE(dialogs.log.size(), 1);
        QCOMPARE(dialogs.log.first().text, u"Miktar\r\n\r\nsıfırdan küçük olamaz."_s);
        QVERIFY(d.isVisible());
        d.quantityBox->setValue(1);
        d.okButton->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestLineEditDialog)
#include "test_lineeditdialog.moc"
