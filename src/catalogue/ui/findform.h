#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class HtmlViewer;

// Searches `viewer` for `text` from its current position onwards; when there
// is no match the user is told "\"%s\" bulunamadı.". Returns whether it found.
bool findInPage(const QString &text, bool caseSensitive, HtmlViewer *viewer);

// The find window "Bul": not modal, finds text in the viewer it was opened for.
class TFARAFORM : public QDialog
{
    Q_OBJECT
public:
    explicit TFARAFORM(QWidget *parent = nullptr);

    // Closes the window when shown, then shows it for `viewer` with the focus
    // in the text field.
    void openFor(HtmlViewer *viewer);
    HtmlViewer *viewer() const { return m_viewer; }

    QLineEdit *edAranan;
    QCheckBox *cbBuyukKucuk;
    QPushButton *btnBul;
    QPushButton *btnVazgec;

    void btnBulClick();
    void btnVazgecClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<HtmlViewer> m_viewer;
};

// The program's find window, created on first use (or set by the start-up).
TFARAFORM &findWindow();
void setFindWindow(TFARAFORM *window);
