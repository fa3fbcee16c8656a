#pragma once

#include <QDialog>
#include <QStringList>

class HtmlViewer;

// The HTML window "Dosya" in which group pages, product pages and order files
// open. Esc closes it, Ctrl+C copies the selection, Ctrl+F opens the find
// window for its viewer. Closing it asks the main window to step its history
// one entry back (historyStepBack).
// Form name: TFHTMLFORM.
class HtmlWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HtmlWindow(QWidget *parent = nullptr);

    HtmlViewer *viewer;

    // Sets the caption, loads the lines and shows the window without a modal loop.
    void showHtmlWindow(const QString &caption, const QStringList &lines);

Q_SIGNALS:
    void historyStepBack();
    void linkClicked(const QString &href);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    bool m_stepBackSent = false;
};

// The form name, still spelt so by the selector windows.
