/*
 * Shows the hydraulic settings in spin boxes and a pressure-class list, and every change runs the
 * model function given to the constructor on the settings as currently shown, refilling the run
 * table and the summary from its result. The wall and fitting tables are filled once and stay
 * fixed. The constructor sets every box before it connects their change signals, then calls
 * recompute() once, so loading the settings does not run the model once per box. settings() reads
 * the boxes back, scaling roughness from the millimetres shown to the stored unit.
 */
#include "poolcalc/ui/headlossdialog.h"

#include "foundation/numfmt.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace pool;

namespace
{

// QDoubleSpinBox clamps any later setValue to [minimum, maximum], so a stored setting outside
// these limits is shown, and handed back by settings(), at the nearest limit.
QDoubleSpinBox *spinBox(QWidget *parent, double minimum, double maximum, int decimals,
                        double step, const QString &name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setMinimumWidth(90);
    return box;
}

// Cells get no editable flag, so every table in the dialog is read-only; numbers are
// right-aligned, text keeps the default alignment.
QTableWidgetItem *cell(const QString &text, bool number = true)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString fmt(const char *pattern, double x)
{
    return num::formatFloat(QString::fromLatin1(pattern), x);
}

} // namespace

// A row code without a caption here comes back unchanged, so a new run still appears under its raw
// code; only row "1" has two captions, chosen by skimmers.
QString HeadLossDialog::runCaption(const QString &row, bool skimmers)
{
    if (row == u"1"_s)
        return skimmers ? u"Skimmer Emiş"_s : u"Denge Tankı Dip Emiş"_s;
    if (row == u"2"_s)
        return u"Havuz Dip Emiş"_s;
    if (row == u"3"_s)
        return u"Ana Basma"_s;
    if (row == u"c2"_s)
        return u"Çocuk Havuzu Dip Emiş"_s;
    if (row == u"c3"_s)
        return u"Çocuk Havuzu Ana Basma"_s;
    if (row == u"m2"_s)
        return u"Masaj Havuzu Dip Emiş"_s;
    if (row == u"m3"_s)
        return u"Masaj Havuzu Ana Basma"_s;
    return row;
}

HeadLossDialog::HeadLossDialog(const HydraulicSettings &settings, ModelOf modelOf, bool skimmers,
                               const QStringList &filterKinds, const QStringList &heaterKinds,
                               QWidget *parent)
    : QDialog(parent), m_modelOf(std::move(modelOf)), m_skimmers(skimmers)
{
    setObjectName(u"headLossDialog"_s);
    setWindowTitle(u"Basınç Kaybı"_s);
    auto *layout = new QVBoxLayout(this);

    // The settings: water and pipes on the left, equipment on the right.
    auto *settingsRow = new QHBoxLayout;
    auto *water = new QGroupBox(u"Su ve Borular"_s, this);
    auto *waterForm = new QFormLayout(water);
    temperatureBox = spinBox(water, kMinWaterTemperature, kMaxWaterTemperature, 1, 0.5,
                             u"ceSuSicakligi"_s);
    waterForm->addRow(u"Su Sıcaklığı (°C)"_s, temperatureBox);
    pressureClassList = new QComboBox(water);
    pressureClassList->setObjectName(u"cbBasincSinifi"_s);
    for (int pn : kPipePressureClasses)
        pressureClassList->addItem(u"PN "_s + QString::number(pn), pn);
    waterForm->addRow(u"PVC Boru Basınç Sınıfı"_s, pressureClassList);
    // The box shows roughness in millimetres, so its limit is kMaxRoughness times 1000; the
    // settings hold a thousandth of the shown value, so 0.05 shown is 0.00005 stored.
    roughnessBox = spinBox(water, 0, kMaxRoughness * 1000, 4, 0.0005, u"cePuruzluluk"_s);
    waterForm->addRow(u"Boru Pürüzlülüğü (mm)"_s, roughnessBox);
    elbowsBox = spinBox(water, 0, kMaxElbowsPerMetre, 2, 0.05, u"ceDirsekPayi"_s);
    waterForm->addRow(u"Dirsek Payı (adet/m)"_s, elbowsBox);
    liftBox = spinBox(water, 0, kMaxEquipmentLoss, 2, 0.1, u"ceStatikYukseklik"_s);
    waterForm->addRow(u"Statik Yükseklik (mSS)"_s, liftBox);
    settingsRow->addWidget(water);

    auto *equipment = new QGroupBox(u"Ekipman Kayıpları (mSS)"_s, this);
    auto *grid = new QGridLayout(equipment);
    grid->addWidget(new QLabel(u"<b>Filtre</b> (filtre vanasına göre)"_s, equipment), 0, 0, 1, 2);
    // Filter losses take grid rows 1 to 3 under the header in row 0, heater losses rows 5 to 7
    // under the header in row 4; a kinds list shorter than three gives empty labels, since
    // QStringList::value returns an empty string out of range.
    for (int i = 0; i < 3; ++i) {
        filterLossBoxes[size_t(i)] = spinBox(equipment, 0, kMaxEquipmentLoss, 2, 0.1,
                                             u"ceFiltreKaybi"_s + QString::number(i + 1));
        grid->addWidget(new QLabel(filterKinds.value(i), equipment), i + 1, 0);
        grid->addWidget(filterLossBoxes[size_t(i)], i + 1, 1);
    }
    grid->addWidget(new QLabel(u"<b>Isıtıcı</b> (seçildiyse, türüne göre)"_s, equipment), 4, 0, 1,
                    2);
    for (int i = 0; i < 3; ++i) {
        heaterLossBoxes[size_t(i)] = spinBox(equipment, 0, kMaxEquipmentLoss, 2, 0.1,
                                             u"ceIsiticiKaybi"_s + QString::number(i + 1));
        grid->addWidget(new QLabel(heaterKinds.value(i), equipment), i + 5, 0);
        grid->addWidget(heaterLossBoxes[size_t(i)], i + 5, 1);
    }
    settingsRow->addWidget(equipment, 1);
    layout->addLayout(settingsRow);

    // The runs, the wall table and the loss coefficients.
    auto *tabs = new QTabWidget(this);
    // Starts with no rows; recompute() sets the row count from each model result, and its eleven
    // texts per run match these eleven headers.
    runTable = new QTableWidget(0, 11, tabs);
    runTable->setObjectName(u"runTable"_s);
    runTable->setHorizontalHeaderLabels(
        {u"Hat"_s, u"Debi\n(m³/saat/hat)"_s, u"Hat\nSayısı"_s, u"Dış Çap\n(mm)"_s,
         u"İç Çap\n(mm)"_s, u"Uzunluk\n(m)"_s, u"Hız\n(m/san)"_s, u"Reynolds"_s,
         u"Sürtünme\nKatsayısı"_s, u"K"_s, u"Kayıp\n(mSS)"_s});
    runTable->verticalHeader()->hide();
    tabs->addTab(runTable, u"Hatlar"_s);

    // One row per wall-table entry, then one column per pressure class after the diameter column,
    // in the order of kPipePressureClasses, which the headers and the wall values below both
    // follow.
    wallTable = new QTableWidget(int(pipeWallTable().size()), 1 + int(kPipePressureClasses.size()),
                                 tabs);
    wallTable->setObjectName(u"wallTable"_s);
    QStringList wallHeads{u"Dış Çap (mm)"_s};
    for (int pn : kPipePressureClasses)
        wallHeads << u"PN "_s + QString::number(pn) + u" et (mm)"_s;
    wallTable->setHorizontalHeaderLabels(wallHeads);
    wallTable->verticalHeader()->hide();
    for (int r = 0; r < int(pipeWallTable().size()); ++r) {
        const PipeWallRow &row = pipeWallTable()[size_t(r)];
        wallTable->setItem(r, 0, cell(QString::number(row.outerDiameter)));
        for (int c = 0; c < int(row.wall.size()); ++c)
            wallTable->setItem(r, c + 1, cell(fmt("0.0", row.wall[size_t(c)])));
    }
    tabs->addTab(wallTable, u"PVC-U Boru Et Kalınlıkları (EN ISO 1452-2)"_s);

    // pool:: is written out because the member fittingTable hides the free function of the same
    // name inside member functions.
    fittingTable = new QTableWidget(int(pool::fittingTable().size()), 2, tabs);
    fittingTable->setObjectName(u"fittingTable"_s);
    fittingTable->setHorizontalHeaderLabels({u"Bağlantı Parçası"_s, u"Kayıp Katsayısı K"_s});
    fittingTable->verticalHeader()->hide();
    for (int r = 0; r < int(pool::fittingTable().size()); ++r) {
        fittingTable->setItem(r, 0, cell(pool::fittingTable().at(r).name, false));
        fittingTable->setItem(r, 1, cell(fmt("0.0#", pool::fittingTable().at(r).k)));
    }
    fittingTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabs->addTab(fittingTable, u"Kayıp Katsayıları"_s);
    layout->addWidget(tabs, 1);

    totalLabel = new QLabel(this);
    totalLabel->setObjectName(u"lblToplam"_s);
    totalLabel->setWordWrap(true);
    layout->addWidget(totalLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okButton = new QPushButton(u"&Tamam"_s, this);
    okButton->setObjectName(u"btnTamam"_s);
    okButton->setDefault(true);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The shown settings, then every change works the runs out again.
    temperatureBox->setValue(settings.waterTemperature);
    // findData gives -1 for a pressure class missing from the list; std::max then falls back to
    // the first class, which settings() returns until the user picks another.
    pressureClassList->setCurrentIndex(std::max(0, pressureClassList->findData(settings.pressureClass)));
    roughnessBox->setValue(settings.roughness * 1000);
    elbowsBox->setValue(settings.elbowsPerMetre);
    liftBox->setValue(settings.staticLift);
    for (size_t i = 0; i < 3; ++i) {
        filterLossBoxes[i]->setValue(settings.filterLoss[i]);
        heaterLossBoxes[i]->setValue(settings.heaterLoss[i]);
    }
    // All ten spin boxes share one slot; recompute() rereads every box through settings(), so it
    // needs no knowledge of which one changed.
    QList<QDoubleSpinBox *> boxes{temperatureBox, roughnessBox, elbowsBox, liftBox};
    boxes << QList<QDoubleSpinBox *>(filterLossBoxes.begin(), filterLossBoxes.end())
          << QList<QDoubleSpinBox *>(heaterLossBoxes.begin(), heaterLossBoxes.end());
    for (QDoubleSpinBox *box : boxes)
        connect(box, &QDoubleSpinBox::valueChanged, this, &HeadLossDialog::recompute);
    connect(pressureClassList, &QComboBox::currentIndexChanged, this, &HeadLossDialog::recompute);
    recompute();
    resize(920, 560);
}

HydraulicSettings HeadLossDialog::settings() const
{
    HydraulicSettings s;
    s.waterTemperature = temperatureBox->value();
    s.pressureClass = pressureClassList->currentData().toInt();
    s.roughness = roughnessBox->value() / 1000;
    s.elbowsPerMetre = elbowsBox->value();
    s.staticLift = liftBox->value();
    for (size_t i = 0; i < 3; ++i) {
        s.filterLoss[i] = filterLossBoxes[i]->value();
        s.heaterLoss[i] = heaterLossBoxes[i]->value();
    }
    return s;
}

void HeadLossDialog::recompute()
{
    // Without a model function the run table and summary stay as they are, empty after
    // construction.
    if (!m_modelOf)
        return;
    const HeadLossModel m = m_modelOf(settings());
    // setRowCount trims or extends the table to the new run count and setItem replaces each cell,
    // so no row of an earlier result survives.
    runTable->setRowCount(int(m.runs.size()));
    double suction = 0, discharge = 0;
    for (int r = 0; r < int(m.runs.size()); ++r) {
        const PipeRunLoss &run = m.runs.at(r);
        // side aliases the suction or the discharge maximum, so each run only raises the largest
        // loss of its own side; losses are not summed. Example: suction runs of 1.20 and 0.80 mSS
        // and one discharge run of 2.50 give 1.20 and 2.50.
        double &side = run.suction ? suction : discharge;
        side = std::max(side, run.loss);
        const QStringList texts{runCaption(run.row, m_skimmers),
                                fmt("#,##0.00", run.flow),
                                fmt("0", run.lines),
                                QString::number(run.outerDiameter),
                                fmt("0.0", run.innerDiameter),
                                fmt("#,##0.0#", run.length),
                                fmt("0.00", run.velocity),
                                fmt("#,##0", run.reynolds),
                                fmt("0.00000", run.frictionFactor),
                                fmt("0.00", run.k),
                                fmt("0.000", run.loss)};
        for (int c = 0; c < int(texts.size()); ++c)
            runTable->setItem(r, c, cell(texts.at(c), c > 0));
    }
    runTable->resizeColumnsToContents();
    // Viscosity is scaled by 1e6 to print as a multiple of 10⁻⁶, so 0.000001 m²/s shows as 1.000;
    // the required head is the model's own figure, the label only lists the terms beside it.
    QString text = u"Su: ν = "_s + fmt("0.000", m.kinematicViscosity * 1e6) +
                   u"·10⁻⁶ m²/s.  En büyük emiş kaybı "_s + fmt("0.00", suction) +
                   u" + en büyük basma kaybı "_s + fmt("0.00", discharge) + u" + filtre "_s +
                   fmt("0.00", m.filterLoss) + u" + ısıtıcı "_s + fmt("0.00", m.heaterLoss) +
                   u" + statik yükseklik "_s + fmt("0.00", m.staticLift) +
                   u" = <b>Gereken basınç "_s + fmt("0.00", m.requiredHead) + u" mSS</b>"_s;
    // Both notes can be appended; the label renders the <b> and <br> tags as rich text.
    if (m.provisional)
        text += u"<br>Pompa seçilmediği için borular istenen debiye ("_s +
                fmt("#,##0.##", m.designFlow) + u" m³/saat) göre boyutlandırıldı."_s;
    if (m.runs.isEmpty())
        text += u"<br>Boru hattı yok: hat sayısı, çap ya da debi sıfır."_s;
    totalLabel->setText(text);
}
