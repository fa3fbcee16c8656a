#pragma once

#include "poolcalc/headloss.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Basınç Kaybı": the settings of the head loss model, editable, with the
// runs and their losses worked out again at every change, the required head,
// and the data tables behind it (PVC-U pipe walls, loss coefficients).
// It only answers settings(); the caller hands them to the calculation.
class HeadLossDialog : public QDialog
{
    Q_OBJECT
public:
    using ModelOf = std::function<pool::HeadLossModel(const pool::HydraulicSettings &)>;
    // `filterKinds` and `heaterKinds`: the items of the filter valve and
    // heater kind lists, naming the three losses of each.
    HeadLossDialog(const pool::HydraulicSettings &settings, ModelOf modelOf, bool skimmers,
                   const QStringList &filterKinds, const QStringList &heaterKinds,
                   QWidget *parent = nullptr);

    // The settings as the window shows them now.
    pool::HydraulicSettings settings() const;

    // The caption of a run of the model ("1", "c2", ...).
    static QString runCaption(const QString &row, bool skimmers);

    QDoubleSpinBox *temperatureBox;
    QComboBox *pressureClassList;
    QDoubleSpinBox *roughnessBox; // mm
    QDoubleSpinBox *elbowsBox;
    std::array<QDoubleSpinBox *, 3> filterLossBoxes{};
    std::array<QDoubleSpinBox *, 3> heaterLossBoxes{};
    QDoubleSpinBox *liftBox;
    QTableWidget *runTable;
    QTableWidget *wallTable;
    QTableWidget *fittingTable;
    QLabel *totalLabel;
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    void recompute();

    ModelOf m_modelOf;
    bool m_skimmers = false;
};
