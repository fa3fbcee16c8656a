#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class MessageWindowWatch;

// The personal message window "ORVAK : Size Özel Mesaj": the message's text on
// its colour in a scroll box, "TAMAM" and, when asking, "Vazgeç". While one
// exists the main window's idle processing waits.
// Form name: TFOZELMESAJ.
class MessageWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MessageWindow(QWidget *parent = nullptr);
    ~MessageWindow() override;

    // Colour prefix, breaks and separators as the message stores them.
    void setMessage(const QString &message);
    // Shows the message modally.
    static void showMessage(QWidget *parent, const QString &message);
    // Asks with the caption: "Tamam" and a visible "Vazgeç"; true for "Tamam".
    static bool ask(QWidget *parent, const QString &caption, const QString &text);
    // Tells with the caption: only "Tamam".
    static void tell(QWidget *parent, const QString &caption, const QString &text);
    // Whether a message window exists.
    static bool isOpen();
    // Signals allClosed() when the last message window has gone.
    static MessageWindowWatch &watch();

    QLabel *label() const { return m_label; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToLabel();

    QScrollArea *m_scroll;
    QLabel *m_label;
    QWidget *m_buttonPanel;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

// Tells those waiting for the message windows (the idle processing) that the
// last one has gone.
class MessageWindowWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void allClosed();
};
