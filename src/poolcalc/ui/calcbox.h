#pragma once

#include <QLineEdit>
#include <QString>

using namespace Qt::StringLiterals;

// A numeric box of the calculation: shows its value in its display format
// while it does not have the focus, the plain number while it is edited, and
// reports a user change when it is left with another value than it had when
// it was entered. A program write (setValue) reports nothing.
class CalcBox : public QLineEdit
{
    Q_OBJECT
public:
    CalcBox(const QString &boxName, QWidget *parent = nullptr);
    QString boxName() const { return m_name; }
    void setValue(double v);
    double value() const { return m_value; }
    void setDisplayFormat(const QString &format);
    // Read-only result boxes are drawn on lime.
    void setResult(bool readOnly);
    // The value the text stands for (locale separators, grouping ignored).
    static bool parseText(const QString &text, double *out);

Q_SIGNALS:
    void edited(const QString &name, double value);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showValue();
    QString m_name;
    QString m_format = u",0.##"_s;
    double m_value = 0;
    double m_entered = 0;
    bool m_editing = false;
};
