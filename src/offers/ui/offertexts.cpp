// The offer texts of the calculation window.
#include "offers/ui/offertexts.h"
#include "foundation/text.h"

#include "foundation/cp1254.h"
#include "offers/sidedocs.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/pathcase.h"
#include "poolcalc/calculationstate.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// The filter text for both the open and the save dialog, in the "caption|pattern" form those
// dialogs take.
const char *const kFilter = "Metin Dosyaları (*.txt)|*.txt";

// Texts are kept with the line breaks of the text files ("\r\n").
QString toStored(const QString &shown)
{
    QString t = shown;
    // Every kind of line break is first made "\n" and then "\r\n"; for example "a\rb\nc\r\nd"
    // becomes "a\r\nb\r\nc\r\nd".
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), u"\r\n"_s);
    return t;
}

// The reverse of toStored: "\r\n", a lone "\r" and "\n" all become "\n", the form the memo holds.
QString toShown(const QString &stored)
{
    QString t = stored;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

OfferTexts::OfferTexts(pool::CalculationState &state, const QString &dataFolder, QWidget *parent)
    : QTabWidget(parent), m_state(state), m_dataFolder(dataFolder)
{
    setObjectName(u"pcMetinler"_s);
    // Each tab page gets a vertical layout; addMemo relies on that layout when it adds the memo.
    const auto page = [this](const char *caption) {
        auto *w = new QWidget(this);
        auto *col = new QVBoxLayout(w);
        col->setContentsMargins(2, 2, 2, 2);
        addTab(w, u(caption));
        return w;
    };
    addMemo(page("Ön Açıklama"), 3);
    addMemo(page("Son Açıklama"), 4);
    QWidget *commitment = page("Taahhüt");
    // The Taahhüt page holds two memos, its heading Memo8 capped at 60 pixels above the text
    // Memo5.
    addMemo(commitment, 8)->setMaximumHeight(60);
    addMemo(commitment, 5);
    addMemo(page("ÖDEME ŞARTLARI"), 6);
    addMemo(page("GARANTİ"), 7);

    m_menu = new QMenu(this);
    m_menu->setObjectName(u"pmMetin"_s);
    // Called after the memos exist so that each one starts with the calculation's text.
    refresh();
}

QPlainTextEdit *OfferTexts::addMemo(QWidget *page, int number)
{
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(u"Memo"_s + QString::number(number));
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter lets eventFilter commit the memo's text when it loses the focus.
    memo->installEventFilter(this);
    connect(memo, &QWidget::customContextMenuRequested, this, [this, memo, number](QPoint pos) {
        contextMenu(number)->popup(memo->mapToGlobal(pos));
    });
    // The cast holds only for pages made by the page lambda of the constructor.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(memo);
    m_memos.insert(number, memo);
    return memo;
}

QString OfferTexts::textFolder() const
{
    // Without a data folder the file commands start in the home folder.
    if (m_dataFolder.isEmpty())
        return QDir::homePath();
    // "datatxt" sits beside the data folder: "../datatxt" is resolved against it and cleaned, then
    // passed to resolvePathCase.
    return resolvePathCase(QDir::cleanPath(QDir(m_dataFolder).absoluteFilePath(u"../datatxt"_s)));
}

void OfferTexts::refresh()
{
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it) {
        // The memo being typed in keeps its text until it is left.
        if (it.value()->hasFocus())
            continue;
        const QString shown = toShown(offerText(m_state, it.key()));
        // The text is set only when it differs, so an unchanged memo keeps its cursor and undo
        // history.
        if (it.value()->toPlainText() != shown)
            it.value()->setPlainText(shown);
    }
}

void OfferTexts::commit(int number)
{
    QPlainTextEdit *m = memo(number);
    if (!m)
        return;
    const QString text = toStored(m->toPlainText());
    // Both sides are compared in stored form, so a change of line breaks alone does not mark the
    // calculation changed.
    if (text == toStored(offerText(m_state, number)))
        return;
    pool::CalculationState::UpdateGuard guard(m_state);
    setOfferText(m_state, number, text);
    m_state.markChanged(true);
    m_state.rebuildReport();
}

void OfferTexts::setMemoText(int number, const QString &text)
{
    // Unlike commit, this stores the text and marks the calculation changed even when the text is
    // the same.
    if (QPlainTextEdit *m = memo(number))
        m->setPlainText(toShown(text));
    pool::CalculationState::UpdateGuard guard(m_state);
    setOfferText(m_state, number, toStored(text));
    m_state.markChanged(true);
    m_state.rebuildReport();
}

QMenu *OfferTexts::contextMenu(int number)
{
    // One menu is shared by all memos; clearing it drops the actions of the last popup before this
    // memo's are added.
    m_menu->clear();
    QPlainTextEdit *m = memo(number);
    if (!m)
        return m_menu;
    const bool selected = m->textCursor().hasSelection();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    // Paste needs text on the clipboard and a writable memo.
    const bool canPaste = clip && clip->hasText() && !m->isReadOnly();
    connect(m_menu->addAction(u"Yükle..."_s), &QAction::triggered, this,
            [this, number] { loadFromFile(number); });
    connect(m_menu->addAction(u"Kaydet..."_s), &QAction::triggered, this,
            [this, number] { saveToFile(number); });
    m_menu->addSeparator();
    QAction *copy = m_menu->addAction(u"Kopyala"_s);
    copy->setEnabled(selected);
    connect(copy, &QAction::triggered, m, &QPlainTextEdit::copy);
    QAction *paste = m_menu->addAction(u"Yapıştır"_s);
    paste->setEnabled(canPaste);
    // Paste and cut commit at once, so the change reaches the calculation without waiting for the
    // memo to lose the focus.
    connect(paste, &QAction::triggered, this, [this, m, number] {
        m->paste();
        commit(number);
    });
    QAction *cut = m_menu->addAction(u"Kes"_s);
    cut->setEnabled(selected);
    connect(cut, &QAction::triggered, this, [this, m, number] {
        m->cut();
        commit(number);
    });
    return m_menu;
}

void OfferTexts::loadFromFile(int number)
{
    if (!memo(number))
        return;
    const auto file = dialogs().openFile(u"Yükle"_s, textFolder(), u(kFilter));
    if (!file)
        return;
    // The file is read as Windows-1254 text; a failed read gives no text and only a message.
    const std::optional<QString> text = cp1254::readFile(*file);
    if (!text) {
        dialogs().showInfo(u"\"%1\" dosyası okunamadı."_s.arg(*file));
        return;
    }
    setMemoText(number, *text);
}

void OfferTexts::saveToFile(int number)
{
    QPlainTextEdit *m = memo(number);
    if (!m)
        return;
    QString name = offerTextFileName(number);
    // A number without its own file name falls back to "metin.txt".
    if (name.isEmpty())
        name = u"metin.txt"_s;
    const auto file =
        dialogs().saveFile(u"Kaydet"_s, QDir(textFolder()).filePath(name), u(kFilter), u"txt"_s);
    if (!file)
        return;
    // The memo is written with "\r\n" line breaks and Windows-1254 encoding.
    if (!writeFileAtomically(*file, cp1254::encode(toStored(m->toPlainText()))))
        dialogs().showInfo(u"\"%1\" dosyası yazılamadı."_s.arg(*file));
}

bool OfferTexts::eventFilter(QObject *watched, QEvent *event)
{
    // Every focus-out of a memo commits it; the event is then passed on unchanged.
    if (event->type() == QEvent::FocusOut) {
        for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it)
            if (it.value() == watched)
                commit(it.key());
    }
    return QTabWidget::eventFilter(watched, event);
}

} // namespace offers
