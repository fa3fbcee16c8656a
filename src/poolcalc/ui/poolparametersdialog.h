#pragma once

#include "poolcalc/poolparameters.h"

#include <QDialog>
#include <QFrame>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class CalcBox;

// One of the three shape panels: a small drawing of the shape and its caption;
// the chosen one is drawn lowered with a red caption.
class ShapePanel : public QFrame
{
    Q_OBJECT
public:
    ShapePanel(pool::PoolShape shape, const QString &caption, QWidget *parent = nullptr);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    pool::PoolShape m_shape;
    QString m_caption;
    bool m_chosen = false;
};

// Lets the user choose a saved calculation (the register of saved
// calculations): the checked file of the chosen row, none when nothing was
// chosen.
using SavedCalculationChooser = std::function<std::optional<QString>(QWidget *parent)>;

// "Temel Havuz Parametreleri": shape, dimensions, method, overflow,
// construction, filter and pool type of a new calculation.
// Form TFHAVUZPARAMS.
class PoolParametersDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog's third result: load an existing calculation.
    static constexpr int LoadResult = 2;

    // Without a chooser of saved calculations "Yükle" is disabled.
    explicit PoolParametersDialog(QWidget *parent = nullptr,
                                  SavedCalculationChooser chooseSaved = SavedCalculationChooser());

    // What the dialog holds now (the record being edited included).
    pool::PoolParametersInput input() const;
    int editedPool() const { return m_pool; } // 0 main, 1 child, 2 massage
    // The file chosen with "Yükle" (the dialog then ends with LoadResult).
    QString chosenFile() const { return m_chosenFile; }

    // Controls (named as the window names them).
    QTabBar *poolTabs;
    ShapePanel *rectanglePanel, *circlePanel, *otherShapePanel;
    QLabel *shapeLabel, *measuresLabel;
    QLabel *widthLabel, *lengthLabel, *depthLabel, *surfaceLabel, *volumeLabel, *perimeterLabel;
    CalcBox *widthBox, *lengthBox, *depthBox, *surfaceBox, *volumeBox, *perimeterBox;
    QComboBox *methodList, *standardList, *waterList, *overflowList, *overflowKindList, *constructionList, *filterList, *poolKindList;
    QLabel *hintLabel;
    QCheckBox *childPoolBox, *massagePoolBox, *drainPitBox;
    QPushButton *loadButton, *okButton, *cancelButton;

    // Handlers.
    void shapeClick(pool::PoolShape shape);
    void boxChange(CalcBox *box, double value);
    void methodChanged();
    void overflowChanged();
    void poolTypeChanged();
    void tabChange(int tab);
    void poolTicked(int poolIndex, bool ticked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CalcBox *measureBox(pool::Measure measure) const;
    pool::PoolGeometry &record(int poolIndex);
    void storeBoxes();
    void loadBoxes();
    void applyShape();
    void computeAndShow();
    void updateAccept();
    void retitle();

    pool::PoolGeometry m_records[3];
    int m_pool = 0;
    QString m_chosenFile;
    SavedCalculationChooser m_chooseSaved;
};
