#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>

// A caption of the calculation: an optional style prefix ("Arial,10,clBlue,
// clWhite,clGray,b", the character 2, then the text) is rendered as font,
// size, colours and bold/italic/underline; the stored string is never changed.
struct LabelStyle {
    QString family;
    int pointSize = 0;
    QColor text;
    QColor background;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// Splits a caption into its style and its visible text; without a prefix the
// style is empty and the text is the whole string.
LabelStyle parseLabelStyle(const QString &caption, QString *text);
// A colour name of the captions ("clBlue", "clNavy", "$00FF00"...); invalid when unknown.
QColor captionColor(const QString &name);

class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget *parent = nullptr);
    // Shows a caption string (with or without style prefix).
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

private:
    QString m_caption;
    QFont m_baseFont;
    QPalette m_basePalette;
};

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
    QString m_format = QStringLiteral(",0.##");
    double m_value = 0;
    double m_entered = 0;
    bool m_editing = false;
};

// Draws the step list: navy background, blue for the focused entry, white for
// the selected one, an icon for done/open sections and the colours of
// visible and hidden sections.
class StepListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role { VisibleRole = Qt::UserRole + 1, DoneRole };
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static QPixmap doneIcon();
    static QPixmap openIcon();
};
