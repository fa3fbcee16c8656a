#pragma once

#include "poolcalc/pricechange.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

namespace offers
{

// "Fiyat Arttır/Azalt": which prices of an offer change (all, from a price up,
// up to a price, or between two), by how many percent, up or down. The fields
// of the limits sit inside the captions of their choices; typing into one
// chooses its line, and choosing a line moves to its first field.
// Form name: TFFIYATAA.
class PriceChangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PriceChangeDialog(const PriceChange &initial, QWidget *parent = nullptr);

    // The settings as the dialog shows them.
    PriceChange change() const;

    // Shows the dialog with the settings of its last use in this run of the
    // program and remembers them, confirmed or not; the change when confirmed.
    static std::optional<PriceChange> ask(QWidget *parent);
    static PriceChange &remembered();

    QRadioButton *choiceButtons[4] = {}; // `RG`
    QDoubleSpinBox *fromBox = nullptr;      // `Ce1`
    QDoubleSpinBox *upToBox = nullptr;      // `ce2`
    QDoubleSpinBox *rangeLowBox = nullptr;  // `ce31`
    QDoubleSpinBox *rangeHighBox = nullptr; // `ce32`
    QDoubleSpinBox *percentBox = nullptr;   // `ceind`
    QComboBox *directionList = nullptr;     // `cbInd`
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int choice, bool focusField);
    void updateEnabled();
    void placeFields(QRadioButton *button);

    QList<QDoubleSpinBox *> m_fields[4];
};

} // namespace offers
