#pragma once

#include <QPointer>
#include <QWidget>

class QTextBrowser;

// The help window: shows one topic of the help folder, with its links.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    void showTopic(const QString &topicFile);
    QString currentTopic() const;
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

// The program's help: installs the help window as the viewer of showHelp /
// showHelpContext and answers F1 with the help context of the focused window
// (the first "helpContext" property on the way up from the focus widget).
void installHelp();
// The help window, created on the first request.
HelpWindow *helpWindow();
