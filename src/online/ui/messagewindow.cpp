/*
 * Builds the modal personal message window and keeps count of how many exist. Each constructor
 * increments g_openWindows and each destructor decrements it, emitting allClosed on the shared
 * MessageWindowWatch when the count reaches zero; isOpen reads the same counter. setMessage
 * colours the label and the scroll viewport and sets the text. fitToLabel then sizes the window to
 * the text, with a capped height, and centres it; it runs again on every resize of the label.
 * showMessage, tell and ask each build a window on the stack and run it with exec, so the count
 * falls as soon as they return.
 */
#include "online/ui/messagewindow.h"

#include "online/personalmessage.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{
// Shared by all instances; it counts windows that exist, shown or not.
int g_openWindows = 0;
// Caps the height the text may claim; longer messages scroll inside m_scroll.
constexpr int kMaxLabelHeight = 400;
} // namespace

MessageWindow::MessageWindow(QWidget *parent) : QDialog(parent)
{
    ++g_openWindows;
    setObjectName(u"TFOZELMESAJ"_s);
    setWindowTitle(u"ORVAK : Size Özel Mesaj"_s);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_label = new QLabel(m_scroll);
    // The message comes from the server: its line breaks and separators are
    // all the layout it has, so it is shown as plain text and no picture or
    // other resource it names is ever loaded.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setObjectName(u"lblMesaj"_s);
    m_label->setWordWrap(true);
    m_label->setMargin(10);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The line separates the title bar from the coloured text area.
    m_label->setStyleSheet(u"border-top: 1px solid black;"_s);
    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    font.setBold(true);
    m_label->setFont(font);
    m_label->setAutoFillBackground(true);
    // Resize events of the label reach eventFilter, so a new width wraps the text again and the
    // window is refitted.
    m_label->installEventFilter(this);
    m_scroll->setWidget(m_label);
    column->addWidget(m_scroll, 1);

    m_buttonPanel = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttonPanel);
    buttons->addStretch(1);
    m_okButton = new QPushButton(u"TAMAM"_s, m_buttonPanel);
    m_okButton->setObjectName(u"btnTamam"_s);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(u"Vazgeç"_s, m_buttonPanel);
    m_cancelButton->setObjectName(u"btnVazgec"_s);
    // Shown only by ask.
    m_cancelButton->hide();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    column->addWidget(m_buttonPanel);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 200);
}

MessageWindow::~MessageWindow()
{
    // Only the last window to be destroyed emits, so waiters are woken once all windows are gone.
    if (--g_openWindows == 0)
        Q_EMIT watch().allClosed();
}

MessageWindowWatch &MessageWindow::watch()
{
    // Created on first use and shared by every window and by anyone connecting to allClosed.
    static MessageWindowWatch instance;
    return instance;
}

bool MessageWindow::isOpen()
{
    return g_openWindows > 0;
}

void MessageWindow::setMessage(const QString &message)
{
    const QString colourName = online::PersonalMessage::colourName(message);
    const QColor colour = QColor::fromRgb(online::PersonalMessage::colourValue(colourName));
    // The viewport is coloured too, so the area below a short text has the message's colour as
    // well.
    for (QWidget *w : {static_cast<QWidget *>(m_label), m_scroll->viewport()}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        // Text is always white, whatever the background colour.
        p.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    // The label's parts are shown one under the other.
    m_label->setText(online::PersonalMessage::labelText(message).replace(QChar(1), u'\n'));
    fitToLabel();
}

bool MessageWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::Resize)
        fitToLabel();
    return QDialog::eventFilter(watched, event);
}

void MessageWindow::fitToLabel()
{
    // The label's height when wrapped to the viewport width; sizeHint is used when heightForWidth
    // gives no positive height.
    const int labelHeight = m_label->heightForWidth(m_scroll->viewport()->width());
    // For a label needing 620 pixels and a button panel of 45, the window becomes 400 + 45 = 445
    // high.
    const int height = qMin(labelHeight > 0 ? labelHeight : m_label->sizeHint().height(), kMaxLabelHeight)
                       + m_buttonPanel->sizeHint().height();
    // Resizing can resize the label, whose event comes back here; returning on an equal height
    // ends that loop.
    if (height == this->height())
        return;
    resize(width(), height);
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred on the available area of the window's screen, or of the primary screen when it
        // has none.
        move(area.center().x() - width() / 2, area.center().y() - height / 2);
    }
}

void MessageWindow::showMessage(QWidget *parent, const QString &message)
{
    MessageWindow window(parent);
    window.setMessage(message);
    window.exec();
}

void MessageWindow::tell(QWidget *parent, const QString &caption, const QString &text)
{
    MessageWindow window(parent);
    window.setWindowTitle(caption);
    window.setMessage(text);
    // tell and ask relabel the default "TAMAM" button; only showMessage keeps the upper-case text.
    window.m_okButton->setText(u"Tamam"_s);
    window.exec();
    // The parent is repainted once the modal window is gone, so no leftover of it stays drawn.
    if (parent)
        parent->repaint();
}

bool MessageWindow::ask(QWidget *parent, const QString &caption, const QString &text)
{
    MessageWindow window(parent);
    window.setWindowTitle(caption);
    window.setMessage(text);
    window.m_cancelButton->show();
    window.m_okButton->setText(u"Tamam"_s);
    // Escape, the close button and "Vazgeç" all reject, so only "Tamam" gives true.
    const bool ok = window.exec() == QDialog::Accepted;
    if (parent)
        parent->repaint();
    return ok;
}
