#pragma once

#include "widgets/htmlviewer.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Searches `viewer` for `text` from its current position onwards; when there
// is no match the user is told "\"%s\" bulunamadı.". Returns whether it found.
bool findInPage(const QString &text, bool caseSensitive, HtmlViewer *viewer);

// The find window "Bul": not modal, finds text in the viewer it was opened for.
// Form name: TFARAFORM.
class FindWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FindWindow(QWidget *parent = nullptr);

    // Closes the window when shown, then shows it for `viewer` with the focus
    // in the text field.
    void openFor(HtmlViewer *viewer);
    HtmlViewer *viewer() const { return m_viewer; }

    QLineEdit *searchText;
    QCheckBox *matchCaseBox;
    QPushButton *findButton;
    QPushButton *cancelButton;

    void findNext();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<HtmlViewer> m_viewer;
};

// The program's find window, created on first use (or set by the start-up).
FindWindow &findWindow();
void setFindWindow(FindWindow *window);
