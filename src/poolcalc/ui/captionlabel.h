#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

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
