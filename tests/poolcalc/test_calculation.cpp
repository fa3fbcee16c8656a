// Creation, the equipment list and its clearing cascades, the wizard's
// sections and navigation, the changed flag and closing.
#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "poolcalc/calculationstate.h"
#include "support/fakedialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// A 10 by 5 metre rectangle 1.5 m deep; computeDerived fills the measures derived from these
// before the state sees the pool.
PoolParametersInput plainPool()
{
    PoolParametersInput in;
    in.mainPool.shape = Rectangle;
    in.mainPool.width = 10;
    in.mainPool.length = 5;
    in.mainPool.depth = 1.5;
    in.mainPool.computeDerived();
    return in;
}

// Fills slot `slot` as a selector would: the code is "P" plus the slot number, so slot 9 gets
// "P9", which newRegisterRow looks up; storeSlot puts it back at the slot's own kind.
void choose(CalculationState &c, int slot, double quantity = 1, double parameter = 0)
{
    EquipmentSlot s = c.equipment().at(slot);
    s.productCode = u"P%1"_s.arg(slot);
    s.description = u"Ürün %1"_s.arg(slot);
    s.unitPrice = 10;
    s.quantity = quantity;
    s.parameter = parameter;
    c.storeSlot(s);
}

// Writes `text` in cp1254; the Turkish letters compared after reading must come through this
// encoding.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(cp1254::encode(text));
}

// Records each register row removeRow is asked to remove, so closing can check which rows went.
struct FakeRegister : CalculationRegister {
    QList<int> removed;
    void removeRow(int number) override { removed << number; }
};

} // namespace

// Drives CalculationState without windows: most tests create it on an empty folder, so no
// catalogue is read, start a new calculation on plainPool and check slots, boxes, section
// visibility and the changed flag.
class TestCalculation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Comma as decimal separator and dot as group separator: this is why "2,5" reads as 2.5 and a
    // depth of 1.255 prints as "1,26".
    void initTestCase() { num::setSeparators(QLatin1Char(','), QLatin1Char('.')); }

    // "secim.ini" keys with their defaults: missing, blank, out of range.
    void selectionKeys_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("maxDosing");
        QTest::addColumn<QStringList>("kinds");
        // With no secim.ini every value takes its default: TL, zero decimals, zero dosing capacity
        // and no kinds.
        QTest::newRow("no file") << QString() << "TL" << QString::fromUtf8("Türk Lirası") << 0
                                 << 0.0 << QStringList();
        QTest::newRow("blank values take defaults")
            << "TL=  \r\nTL_TANIM=\r\nTL_ONDALIK=\r\n"
            << "TL" << QString::fromUtf8("Türk Lirası") << 0 << 0.0 << QStringList();
        // The lower-case key tl is still read, its value is trimmed to AZN, 5 decimals are clamped
        // down to 2, and 2,5 is read with the comma separator.
        QTest::newRow("values trimmed, decimals clamped")
            << "tl= AZN \r\nTL_TANIM=Manat\r\nTL_ONDALIK=5\r\nMAX_DOZAJ_POMPA_KAPASITE=2,5\r\n"
            << "AZN"
            << "Manat" << 2 << 2.5 << QStringList();
        QTest::newRow("unreadable decimals")
            << "TL_ONDALIK=x\r\n"
            << "TL" << QString::fromUtf8("Türk Lirası") << 0 << 0.0 << QStringList();
        // A negative decimal count gives 0; the kinds are read up to the _DEZSISADET count and,
        // unlike the currency code, keep their leading blanks.
        QTest::newRow("negative decimals, kinds")
            << QString::fromUtf8("TL_ONDALIK=-1\r\n_DEZSISADET=2\r\n_DEZSIS0=Klorlu Sistemler\r\n"
                                 "_DEZSIS1=   Tuz elektrolizi\r\nPOMPA=P1,P2\r\n")
            << "TL" << QString::fromUtf8("Türk Lirası") << 0 << 0.0
            << QStringList{QString::fromUtf8("Klorlu Sistemler"),
                           QString::fromUtf8("   Tuz elektrolizi")};
        // A damaged count builds no list of billions.
        QTest::newRow("huge kind count")
            << QString::fromUtf8("_DEZSISADET=2147483647\r\n_DEZSIS0=Tuz\r\n") << "TL"
            << QString::fromUtf8("Türk Lirası") << 0 << 0.0
            << (QStringList{QString::fromUtf8("Tuz")} +
                QList<QString>(SelectionParameters::kMaxDisinfectionKinds - 1));
    }
    // Each row gets a fresh DATA folder, and the file is written only when the text is not null,
    // so the no-file row has none; the huge-count row expects the list to stop at
    // kMaxDisinfectionKinds entries, those without a key being empty.
    void selectionKeys()
    {
        QFETCH(QString, ini);
        QTemporaryDir dir;
        const QString data = dir.filePath("DATA");
        QVERIFY(QDir().mkpath(data));
        if (!ini.isNull())
            writeFile(data + "/secim.ini", ini);
        CalculationState c;
        c.create(data);
        QTEST(c.selection().currencyCode(), "code");
        QTEST(c.selection().currencyName(), "name");
        QCOMPARE(c.selection().currencyNameEnglish(), u"Turkish Liras"_s);
        QTEST(c.selection().currencyDecimals(), "decimals");
        QTEST(c.selection().maxDosingPumpCapacity(), "maxDosing");
        QTEST(c.disinfectionKinds(), "kinds");
        // Reading the settings does not count as a change.
        QVERIFY(!c.changed());
    }

    void creationDefaults()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("DATA")));
        QVERIFY(QDir().mkpath(dir.filePath("datatxt")));
        // odeme.txt sits in datatxt beside DATA, not inside it, and becomes the ÖDEME ŞARTLARI
        // text; GARANTİ, for which no file was written, stays empty.
        writeFile(dir.filePath("datatxt/odeme.txt"), QString::fromUtf8("Peşin ödeme"));
        CalculationState c;
        c.create(dir.filePath("DATA"), QDate(2026, 12, 13));
        // A new calculation starts with 103 fixed slots; storeAndQuantity shows user items
        // appended after them.
        QCOMPARE(c.equipment().size(), 103);
        QCOMPARE(c.offerTexts().value(QString::fromUtf8("ÖDEME ŞARTLARI")),
                 QString::fromUtf8("Peşin ödeme"));
        QCOMPARE(c.offerTexts().value(QString::fromUtf8("GARANTİ")), QString());
        QCOMPARE(c.box("cePB"), 14.0);
        QCOMPARE(c.box("ceFH"), 1.0);
        QCOMPARE(c.box("ceSicaklikFarki"), 17.0);
        QCOMPARE(c.box("ceOran2"), 50.0);
        QCOMPARE(c.box("cecoran3"), 100.0);
        QCOMPARE(c.box("cehiz4"), 1.0);
        QCOMPARE(c.listText("cbHavuzAcik"), QString::fromUtf8("Açık-Korunaklı"));
        QCOMPARE(c.listText("cbIsitici"), QString::fromUtf8("Serpantinli Isı Eşanjörü"));
        QCOMPARE(c.listText("cbYedekPompa"), u"Yok"_s);
        QCOMPARE(c.listText("cbDSB3"), u"Sadece Kendisi"_s);
        QCOMPARE(c.listText("cbPARA"), QString::fromUtf8("€ olarak"));
        // The offer date is kept as a day number, and fromDayNumber turns it back into the
        // creation day.
        QCOMPARE(fromDayNumber(c.params().offerDate).date(), QDate(2026, 12, 13));
        // A day number from a damaged file gives no date rather than an overflow.
        for (double wild : {-2.4735e183, 1e300, std::nan(""), 4e6})
            QVERIFY(!fromDayNumber(wild).isValid());
        // Day 0 is 1899-12-30 and a fraction of a day stays on that date.
        QCOMPARE(fromDayNumber(0.5).date(), QDate(1899, 12, 30));
        QVERIFY(c.neverSaved());
        QCOMPARE(c.windowCaption(), QString::fromUtf8("Havuz Hesapları (Yeni)"));
        // The proforma button starts disabled; storeAndQuantity shows it enabled once something
        // has changed.
        QVERIFY(!c.controlEnabled().value("btnProforma"));
        // Ranges of the boxes hold for program writes too.
        c.setBox("cePB", 30);
        // 30 lies above the box's range and is clamped to its upper bound, 20.
        QCOMPARE(c.box("cePB"), 20.0);
    }

    void storeAndQuantity()
    {
        CalculationState c;
        // An empty folder gives a calculation with no data files.
        c.create(QString());
        EquipmentSlot s;
        s.kind = 7;
        s.productCode = u"DS1"_s;
        // For a fixed kind, storeSlot replaces the slot of that index and returns it; the list
        // does not grow.
        QCOMPARE(c.storeSlot(s), 7);
        QVERIFY(c.changed());
        QCOMPARE(c.equipment().size(), 103);
        s.kind = EquipmentSlot::kUserItem;
        // A user item is appended, here at index 103, and the list grows to 104.
        QCOMPARE(c.storeSlot(s), 103);
        QCOMPARE(c.equipment().size(), 104);

        c.markChanged(false);
        // Setting the quantity the slot already has, 0, returns false and leaves the flag clear; a
        // real change returns true and sets it.
        QVERIFY(!c.setSlotQuantity(7, 0));
        QVERIFY(!c.changed());
        QVERIFY(c.setSlotQuantity(7, 3));
        QVERIFY(c.changed());
        // The caption keeps its trailing blanks and is empty again once the flag is cleared.
        QCOMPARE(c.captions().value("lblDegisti"), QString::fromUtf8("Değişti  "));
        QVERIFY(c.controlEnabled().value("btnProforma"));
        c.markChanged(false);
        QCOMPARE(c.captions().value("lblDegisti"), QString());
    }

    // Quantity boxes: media keep decimals, others are whole; the grid box
    // drives the channel profile; a lamp recounts its transformers.
    void quantityBoxes()
    {
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        // ceKuvars2 fills slot 12 and keeps the fraction.
        QVERIFY(c.editBox("ceKuvars2", 12.5));
        QCOMPARE(c.equipment().at(12).quantity, 12.5);
        // ceDipSuz counts slot 7 in whole units, so 2.6 is rounded to 3 and the box is written
        // back with 3.
        QVERIFY(c.editBox("ceDipSuz", 2.6));
        QCOMPARE(c.equipment().at(7).quantity, 3.0);
        QCOMPARE(c.box("ceDipSuz"), 3.0);
        // The grid box sets slot 5 and doubles it into the profile slot 98: 40.5 x 2 = 81, shown
        // in ceprofil as well.
        QVERIFY(c.editBox("ceizgara", 40.5));
        QCOMPARE(c.equipment().at(5).quantity, 40.5);
        QCOMPARE(c.equipment().at(98).quantity, 81.0);
        QCOMPARE(c.box("ceprofil"), 81.0);

        choose(c, 42, 5, 100); // lamps of 100 W
        choose(c, 47, 0, 300); // transformer of 300 W
        // Seven lamps of 100 W need 700 W; at 300 W a transformer that is 2.33, rounded up to 3 in
        // slot 47.
        QVERIFY(c.editBox("ceLamba1", 7));
        QCOMPARE(c.equipment().at(42).quantity, 7.0);
        QCOMPARE(c.equipment().at(47).quantity, 3.0); // 700 / 300
        QCOMPARE(c.box("ceTrafo1"), 3.0);

        // With tab 2 of the dezenfeksiyon strip current, ceDP2 writes slot 34.
        auto strip = c.tabStrip("dezenfeksiyon");
        strip.current = 2;
        c.setTabStrip("dezenfeksiyon", strip);
        QVERIFY(c.editBox("ceDP2", 2));
        QCOMPARE(c.equipment().at(34).quantity, 2.0);
    }

    // A negative count or velocity is refused with a message; the box and
    // its slot keep their values and nothing is marked changed.
    void negativeBoxesRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("slot"); // the slot it counts, -1 for none
        QTest::addColumn<QString>("message");
        const QString quantity = u"Miktar sıfırdan küçük olamaz."_s;
        QTest::newRow("quartz sand kg") << u"ceKuvars1"_s << 11 << quantity;
        QTest::newRow("feed nozzles") << u"ceNozul"_s << 2 << quantity;
        QTest::newRow("lamps") << u"ceLamba1"_s << 42 << quantity;
        QTest::newRow("dosing pumps") << u"ceDP1"_s << 27 << quantity;
        // The drain and velocity boxes count no slot, so only the box value is checked.
        QTest::newRow("drains") << u"ceTAMiktar"_s << -1 << quantity;
        QTest::newRow("pipe velocity") << u"cehiz1"_s << -1 << u"Hız sıfırdan küçük olamaz."_s;
    }
    void negativeBoxesRefused()
    {
        QFETCH(QString, box);
        QFETCH(int, slot);
        QFETCH(QString, message);
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        if (slot >= 0)
            choose(c, slot, 4);
        // The box gets 4 and the flag is cleared first, so any change the refused edit made would
        // show.
        c.setBox(box, 4);
        c.markChanged(false);
        FakeDialogs dialogs;
        // editBox still returns true for the refused value; the refusal shows only in the message
        // and in the unchanged values.
        QVERIFY(c.editBox(box, -2));
        QCOMPARE(dialogs.allTexts(), QStringList{message});
        QCOMPARE(c.box(box), 4.0);
        if (slot >= 0)
            QCOMPARE(c.equipment().at(slot).quantity, 4.0);
        QVERIFY(!c.changed());
    }

    void clearCascades_data()
    {
        QTest::addColumn<int>("cleared");
        QTest::addColumn<QList<int>>("alsoCleared");
        QTest::addColumn<QList<int>>("kept");
        // Clearing the pump takes the filter, media 11 to 15, slots 84 and 100 and the spare-pump
        // slots 77 to 80 with it, while 21, 22 and 2 stay.
        QTest::newRow("pump") << 0 << QList<int>{1, 11, 12, 13, 14, 15, 84, 100, 77, 78, 79, 80}
                              << QList<int>{21, 22, 2};
        QTest::newRow("filter") << 1 << QList<int>{84, 11, 12, 13, 14, 15}
                                << QList<int>{0, 100, 77};
        QTest::newRow("grid") << 5 << QList<int>{98} << QList<int>{96, 97, 6};
        QTest::newRow("heater") << 21 << QList<int>{85, 86} << QList<int>{0, 73};
        // Disinfection slots step by five: clearing 23 takes 28, 33 and 38, while 22/27 and 24/29
        // stay.
        QTest::newRow("disinfection option 2")
            << 23 << QList<int>{28, 33, 38} << QList<int>{22, 27, 24, 29};
        // Lamp 44 takes only its own transformer, 49, five slots on.
        QTest::newRow("lamp 3") << 44 << QList<int>{49} << QList<int>{42, 47, 48};
        QTest::newRow("valve") << 73 << QList<int>{} << QList<int>{74};
    }
    void clearCascades()
    {
        QFETCH(int, cleared);
        QFETCH(QList<int>, alsoCleared);
        QFETCH(QList<int>, kept);
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        // Every fixed slot is chosen with quantity 2, so a slot the cascade leaves alone still
        // reads as chosen.
        for (int s = 0; s < 103; ++s)
            choose(c, s, 2);
        // Section 4 and the kuvars strip are set up first so that the checks below can see them
        // reset.
        c.showSection(4);
        c.setTabStrip("kuvars", {2, 3});
        c.markChanged(false);
        c.clearSlots({cleared});
        QVERIFY(c.changed());
        QVERIFY(!c.slotChosen(cleared));
        // The cleared slot keeps its kind but loses quantity and price and gets its default unit
        // back.
        QCOMPARE(c.equipment().at(cleared).quantity, 0.0);
        QCOMPARE(c.equipment().at(cleared).unitPrice, 0.0);
        QCOMPARE(c.equipment().at(cleared).unit, EquipmentSlot::defaultUnit(cleared));
        QCOMPARE(int(c.equipment().at(cleared).kind), cleared);
        for (int s : alsoCleared)
            QVERIFY2(!c.slotChosen(s), qPrintable(QString::number(s)));
        for (int s : kept)
            QVERIFY2(c.slotChosen(s), qPrintable(QString::number(s)));
        // Clearing the pump or the filter hides section 4, cuts the kuvars strip back to one tab
        // at index 0 and hides the filter valve row.
        if (cleared <= 1) {
            QVERIFY(!c.sectionVisible(4));
            QCOMPARE(c.tabs().value("kuvars").visibleCount, 1);
            QCOMPARE(c.tabs().value("kuvars").current, 0);
            QVERIFY(!c.isVisible("filterValveRow"));
        }
        // Clearing the pump also hides sections 3 to 6, 10 and 18, resets the spare pump to Yok
        // and ceDEBI to 0, and disables buttons 77 to 80.
        if (cleared == 0) {
            for (int s : {3, 4, 5, 6, 10, 18})
                QVERIFY(!c.sectionVisible(s));
            QCOMPARE(c.listText("cbYedekPompa"), u"Yok"_s);
            QCOMPARE(c.box("ceDEBI"), 0.0);
            for (int v = 77; v <= 80; ++v)
                QVERIFY(!c.slotButtonEnabled()[v]);
        }
        if (cleared == 21) {
            QVERIFY(!c.slotButtonEnabled()[85]);
            QVERIFY(!c.slotButtonEnabled()[86]);
        }
    }

    // A new pump head clears the pump and everything behind it.
    void headChangeClearsPump()
    {
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        choose(c, 0, 1, 12.5);
        // pumpChosen and applyPumpedFlow follow the choice as the selector would, so the head
        // change starts from a pump with its flow applied.
        c.pumpChosen();
        c.applyPumpedFlow(12.5);
        choose(c, 1, 1, 600);
        choose(c, 100);
        // The starting head is 14, so 15 is a real change.
        QVERIFY(c.editBox("cePB", 15));
        QVERIFY(!c.slotChosen(0));
        QVERIFY(!c.slotChosen(1));
        QVERIFY(!c.slotChosen(100));
    }

    void sparePumps()
    {
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        choose(c, 0, 1, 12.5);
        c.pumpChosen();
        // With one pump only the first spare-pump button, 77, is enabled.
        QVERIFY(c.slotButtonEnabled()[77]);
        QVERIFY(!c.slotButtonEnabled()[79]);
        // Item 0 of cbYedekPompa sets one spare pump, making two pumps in total and enabling 79.
        QVERIFY(c.chooseListItem("cbYedekPompa", 0));
        QCOMPARE(c.box("ceYedekPompa"), 1.0);
        QCOMPARE(c.totalPumps(), 2);
        QCOMPARE(c.box("cevp1"), 2.0);
        QVERIFY(c.slotButtonEnabled()[79]);
        QVERIFY(!c.slotButtonEnabled()[80]); // no main discharge pipe yet
        // A slot caption is a style part and a hint joined by QChar(2); the part after the
        // separator is the hint.
        QCOMPARE(c.slotCaptions()[80].mid(c.slotCaptions()[80].indexOf(QChar(2)) + 1),
                 QString::fromUtf8("Pompa sayısı birden fazla iken Ana Basma Boru çapı ile Hat "
                                   "sayısını belirlediğinizde seçebilirsiniz."));
    }

    // Clearing a valve whose pipe has lost its diameter leaves the button
    // disabled with its hint; a valve whose pipe is there stays selectable.
    void valveRulesOnClear()
    {
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        // Both buttons are enabled and pipe 2 gets a diameter of 75 and one line, so after
        // clearing, 74 finds its pipe and 73 does not.
        c.setSlotButtonEnabled(73, true);
        c.setSlotButtonEnabled(74, true);
        c.setBox("ceBoru2", 75);
        c.setBox("ceHat2", 1);
        choose(c, 73);
        choose(c, 74);
        c.clearSlots({73, 74});
        QVERIFY(!c.slotButtonEnabled()[73]);
        // The caption is font, size, colours and style, then QChar(2), then the hint.
        QCOMPARE(c.slotCaptions()[73],
                 "Arial,9,clRed,clWhite,,b" + QString(QChar(2)) +
                     QString::fromUtf8("Sirkülasyon pompasını seçin; Ana Basma Boru çapı ve hat "
                                       "sayısını belirleyin."));
        QVERIFY(c.slotButtonEnabled()[74]);
        QCOMPARE(c.slotCaptions()[74], QString());

        // Valve 76 holds with nothing set; 86 needs slot 21 chosen, and 85 also needs pipe 3's
        // diameter and line count.
        QVERIFY(c.valveRuleHolds(76));
        QVERIFY(!c.valveRuleHolds(86));
        choose(c, 21);
        QVERIFY(c.valveRuleHolds(86));
        QVERIFY(!c.valveRuleHolds(85));
        c.setBox("ceBoru3", 90);
        c.setBox("ceHat3", 1);
        QVERIFY(c.valveRuleHolds(85));
        QVERIFY(!c.valveRuleHolds(80)); // no pump
    }

    void newRegisterRow()
    {
        CalculationState c;
        c.create(QString());
        c.startNewForRow(plainPool(), 17, u"T-12345678901234567890-XYZ"_s,
                         u"Ayşe Yılmaz"_s);
        QCOMPARE(c.registerNumber(), 17);
        // The tracking code is cut to 25 characters: the 26-character input loses its last Z.
        QCOMPARE(c.params().trackingCode, u"T-12345678901234567890-XY"_s);
        QCOMPARE(c.customer().name, QString::fromUtf8("Ayşe Yılmaz"));
        QVERIFY(c.changed());
        QVERIFY(c.neverSaved());
        PoolGeometry g = plainPool().mainPool;
        g.depth = 1.255;
        // Whole measures print without decimals and the depth is rounded to two places with the
        // comma separator.
        QCOMPARE(registerDimensionsText(g), u"10x5x1,26"_s);
        // Unchosen slots are not found, and the search is case-sensitive, so p9 gives -1.
        QCOMPARE(c.findByProductCode(u"P7"_s), -1);
        choose(c, 7);
        choose(c, 9);
        QCOMPARE(c.findByProductCode(u"P9"_s), 9);
        QCOMPARE(c.findByProductCode(u"p9"_s), -1);
    }

    // Initialising a loaded calculation skips the new-only steps and leaves
    // the loaded values and the changed flag alone.
    void initialiseLoaded()
    {
        CalculationState c;
        c.create(QString());
        QString poolType;
        // Parameters, pool type and boxes are set directly, as a loaded calculation would have
        // them, before initialiseForPool(true).
        c.setPoolParameters(buildPoolParameters(plainPool(), &poolType));
        c.setPoolTypeText(poolType);
        c.setBox("ceFH", 22);
        c.setBox("ceSS", 7);
        c.setBox("ceilkdebi", 10.7);
        c.initialiseForPool(true);
        QVERIFY(!c.changed());
        QCOMPARE(c.box("ceFH"), 22.0);
        QCOMPARE(c.box("ceSS"), 7.0);
        QCOMPARE(c.box("ceilkdebi"), 10.7);
        // ceNozul stays 0 and the wizard opens at section 2.
        QCOMPARE(c.box("ceNozul"), 0.0);
        QCOMPARE(c.currentSection(), 2);
        QVERIFY(!c.loading());
    }

    void stepList()
    {
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        const QStringList steps = c.stepListTexts();
        // Each step starts with a character whose code is its section number, 1 to 35, followed by
        // the title.
        QCOMPARE(steps.size(), 35);
        for (int n = 1; n <= 35; ++n)
            QCOMPARE(steps.at(n - 1).at(0).unicode(), ushort(n));
        QCOMPARE(steps.at(0).mid(1), QString::fromUtf8("Havuz Parametreleri"));
        QCOMPARE(steps.at(11).mid(1), QString::fromUtf8("Taşma Izgarası"));
        QCOMPARE(steps.at(28).mid(1), QString::fromUtf8("Denge Tankı Vanaları"));
        QCOMPARE(steps.at(15).mid(1), QString::fromUtf8("Lamba Ve Trafolar"));
    }

    void sectionDoneRules()
    {
        PoolParametersInput in = plainPool();
        in.hasChildPool = true;
        in.childPool = in.mainPool;
        CalculationState c;
        c.create(QString());
        c.startNew(in);
        // Right after startNew only section 1 counts as done.
        for (int n = 2; n <= 35; ++n)
            QVERIFY2(!c.sectionDone(n), qPrintable(QString::number(n)));
        QVERIFY(c.sectionDone(1));
        choose(c, 7);
        QVERIFY(!c.sectionDone(14)); // the child pool's drain is missing
        choose(c, 8);
        QVERIFY(c.sectionDone(14));
        // Section 24 needs all of 73 to 76.
        for (int s = 73; s <= 75; ++s)
            choose(c, s);
        QVERIFY(!c.sectionDone(24));
        choose(c, 76);
        QVERIFY(c.sectionDone(24));
        choose(c, 56);
        QVERIFY(c.sectionDone(22));
        // The user lists count from the second appended item on.
        EquipmentSlot extra;
        extra.kind = EquipmentSlot::kUserItem;
        c.storeSlot(extra);
        QVERIFY(!c.sectionDone(31));
        c.storeSlot(extra);
        QVERIFY(c.sectionDone(31));
        QVERIFY(c.sectionDone(35));
        // Pipes: every visible row (1 to 4 and the child rows) needs length,
        // lines and price.
        for (const PipeRowBoxes &r : pipeRows()) {
            c.setBox(r.length, 10);
            c.setBox(r.lines, 1);
            c.setBox(r.price, 3);
        }
        c.setBox(pipeRow(PipesMassage, 2).price, 0); // massage rows are hidden
        QVERIFY(c.sectionDone(10));
        // One visible row without lines is enough to undo section 10.
        c.setBox(pipeRow(PipesChild, 3).lines, 0);
        QVERIFY(!c.sectionDone(10));
        int rows = 0;
        // The hook is read on each check, so section 33 turns done as soon as it reports a row.
        auto hooks = c.hooks();
        hooks.mechanicalRowCount = [&] { return rows; };
        c.setHooks(hooks);
        QVERIFY(!c.sectionDone(33));
        rows = 1;
        QVERIFY(c.sectionDone(33));
    }

    void navigation()
    {
        CalculationState c;
        c.create(QString());
        c.startNew(plainPool());
        // A new calculation opens at section 2, where back is still allowed.
        QCOMPARE(c.currentSection(), 2);
        QVERIFY(c.backEnabled());
        c.next(); // no pump: 3 to 6 are hidden
        QCOMPARE(c.currentSection(), 7);
        c.next();
        c.next();
        QCOMPARE(c.currentSection(), 9);
        c.next(); // 10 is hidden
        QCOMPARE(c.currentSection(), 11);
        c.back();
        c.back();
        QCOMPARE(c.currentSection(), 8);
        // goToSection takes a zero-based index: 4 is section 5 and 0 is section 1.
        c.goToSection(4, true); // section 5 is hidden: ignored
        QCOMPARE(c.currentSection(), 8);
        c.goToSection(0, false);
        QCOMPARE(c.currentSection(), 1);
        QVERIFY(!c.backEnabled());
        // At section 1 back is disabled and does nothing.
        c.back();
        QCOMPARE(c.currentSection(), 1);
        // Index 34 is the last section, 35, where next is disabled.
        c.goToSection(34, false);
        QVERIFY(!c.nextEnabled());
        // Choosing a pump opens the filter and the pipes.
        choose(c, 0, 1, 12.5);
        // With a pump chosen, next from section 1 reaches section 3 and the pipe page is visible.
        c.pumpChosen();
        c.goToSection(1, false);
        c.next();
        QCOMPARE(c.currentSection(), 3);
        QVERIFY(c.isVisible("pageBorular"));
    }

    void hiddenSectionsForPools()
    {
        PoolParametersInput in = plainPool();
        // A drainage manhole and overflow kind 0 hide sections 21, 25, 26, 12 and 13 while 15
        // stays; ceSsCocuk is hidden since no child pool was asked for.
        in.hasDrainageManhole = true;
        in.overflowKind = 0;
        CalculationState c;
        c.create(QString());
        c.startNew(in);
        for (int s : {21, 25, 26, 12, 13})
            QVERIFY2(!c.sectionVisible(s), qPrintable(QString::number(s)));
        QVERIFY(c.sectionVisible(15));
        QVERIFY(!c.isVisible("ceSsCocuk"));
    }

    void closing_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("neverSaved");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("rowRemoved");
        QTest::addColumn<bool>("saved");
        const int yes = int(Dialogs::Answer::Yes), no = int(Dialogs::Answer::No),
                  cancel = int(Dialogs::Answer::Cancel);
        // A never-saved calculation that closes without saving removes its register row; a saved
        // one keeps it.
        QTest::newRow("new, unchanged") << false << true << -1 << true << true << true << false;
        QTest::newRow("new, changed, No") << true << true << no << true << true << true << false;
        // Cancel keeps the calculation open and touches nothing.
        QTest::newRow("new, changed, Cancel")
            << true << true << cancel << true << false << false << false;
        QTest::newRow("new, changed, Yes") << true << true << yes << true << true << false << true;
        // When the save hook fails the calculation stays open even though the answer was Yes.
        QTest::newRow("save fails: stays open")
            << true << true << yes << false << false << false << true;
        QTest::newRow("saved before, No") << true << false << no << true << true << false << false;
        QTest::newRow("saved before, unchanged")
            << false << false << -1 << true << true << false << false;
    }
    void closing()
    {
        QFETCH(bool, changed);
        QFETCH(bool, neverSaved);
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        FakeDialogs dialogs;
        FakeRegister reg;
        CalculationState c;
        c.create(QString());
        // 42 is the row expected in reg.removed.
        c.setRegisterNumber(42);
        c.setCalculationRegister(&reg);
        c.setNeverSaved(neverSaved);
        c.markChanged(changed);
        bool saved = false;
        auto hooks = c.hooks();
        hooks.save = [&] {
            saved = true;
            return saveWorks;
        };
        c.setHooks(hooks);
        // An answer is queued only for rows that expect a question; unexpectedQuestion must stay
        // false.
        if (answer >= 0)
            dialogs.yesNoCancel.enqueue(Dialogs::Answer(answer));
        QTEST(c.requestClose(), "closes");
        QVERIFY(!dialogs.unexpectedQuestion);
        // With a question the text asked must be the save question; without one nothing may be
        // logged.
        if (answer >= 0)
            QCOMPARE(dialogs.lastText(),
                     QString::fromUtf8("Verilerde değişiklik yaptınız. Kaydetmek ister misiniz?"));
        else
            QVERIFY(dialogs.log.isEmpty());
        QFETCH(bool, rowRemoved);
        QCOMPARE(reg.removed, rowRemoved ? QList<int>{42} : QList<int>{});
        QTEST(saved, "saved");
    }

    void reportRebuildsOnceUnderAGuard()
    {
        CalculationState c;
        c.create(QString());
        int builds = 0;
        auto hooks = c.hooks();
        hooks.rebuildReport = [&] { ++builds; };
        c.setHooks(hooks);
        {
            // While the guard lives, rebuildReport calls are held back: two calls build nothing
            // now and once when the guard goes out of scope.
            CalculationState::UpdateGuard guard(c);
            c.rebuildReport();
            c.rebuildReport();
            QCOMPARE(builds, 0);
        }
        QCOMPARE(builds, 1);
        // Outside a guard each call builds at once.
        c.rebuildReport();
        QCOMPARE(builds, 2);
    }
};

QTEST_GUILESS_MAIN(TestCalculation)
#include "test_calculation.moc"
