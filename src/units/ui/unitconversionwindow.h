#pragma once

#include "units/unittables.h"

#include <QLineEdit>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

// The value field: "#,##0.##########" while it does not have the focus, the
// plain number while it is edited; up to 10 decimals and 20 characters.
class ValueEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ValueEdit(QWidget *parent = nullptr);
    double value() const { return m_value; }
    void setValue(double v);
    // Replaces the text by one typed character and puts the caret after it.
    void startWith(QChar ch);

Q_SIGNALS:
    void valueChanged();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void takeText(const QString &text);
    void showFormatted();
    double m_value = 1;
};

// "Birim Dönüşümleri": converts a value given in one unit into every unit of
// the same quantity. Kept on top of the program's windows.
// Form name: TFBIRIMDONUSUM.
class UnitConversionWindow : public QWidget
{
    Q_OBJECT
public:
    // `dataFolder` holds the unit tables; empty means the program's data folder.
    explicit UnitConversionWindow(QWidget *parent = nullptr, const QString &dataFolder = QString());

    QListWidget *categoryList; // the categories
    ValueEdit *valueEdit;      // the value
    QComboBox *fromUnit;       // the source unit
    QCheckBox *scientificBox;  // "Bilimsel"
    QComboBox *resultOrder;    // "Birime göre" / "Büyüklüğe göre"
    QListWidget *resultList;   // the results
    QLabel *sourceNote;        // the NIST note

    int currentCategory() const { return m_category; }
    const units::UnitTables &tables() const { return m_tables; }
    const units::CategoryUnits &categoryUnits() const { return m_units; }

    // Geometry the result rows are drawn to: value column width and the x
    // positions of the full name and the display name, in the result list.
    int valueColumnWidth() const;
    int fullNameX() const;
    int displayNameX() const;

    void categoryClicked();
    void fromUnitChanged();
    void valueEdited();
    void scientificToggled();
    void resultOrderChanged();
    void resultDoubleClicked();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectCategory(int category);
    void compute();

    QString m_dataFolder;
    units::UnitTables m_tables;
    units::CategoryUnits m_units;
    int m_category = 1;
    bool m_filling = false;
};

// The program's one conversion window, created on first use with the main
// window as its parent; `showUnitConversion` shows it and brings it to front.
UnitConversionWindow *unitConversionWindow(QWidget *mainWindow = nullptr);
void showUnitConversion(QWidget *mainWindow = nullptr);
// F8 in `window` (and its children) opens the conversion window.
void installUnitConversionShortcut(QWidget *window);

// The form name, still spelt so by the calculation window.
