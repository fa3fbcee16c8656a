/*
 * Shows HTML lines in a QTextBrowser. setLines lets a ViewerFeedCutter cut a long page, shows the
 * first part and appends the rest, one part per single-shot timer tick. Anything that needs the
 * whole page, such as find or scrolling to an anchor, calls finishLoading first. Pictures are
 * looked up as local files through loadLocalPicture, both here and in LocalHtmlDocument.
 * HtmlPopupMenu is one shared menu whose target is set on each pop-up or Ctrl+F and held by a
 * QPointer; its commands copy from the target, open the shared find window for it, or print its
 * printDocument.
 */
#include "widgets/htmlviewer.h"

#include "platform/pathcase.h"
#include "widgets/findwindow.h"
#include "widgets/printservice.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextOption>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace
{

// How long a page's later parts wait for its first screenful to be painted.
constexpr int kUnpaintedPartDelayMs = 50;

// The local file a picture name stands for, or an empty string.
QString localPictureFile(const QUrl &name)
{
    // A name that is not a file URL is taken as its percent-decoded text, so a Windows path
    // written into the HTML comes back as it was written.
    QString path = name.isLocalFile() ? name.toLocalFile()
                                      : QUrl::fromPercentEncoding(name.toString().toUtf8());
    if (path.isEmpty())
        return {};
    if (path.startsWith(u"file:///"_s))
        path = QUrl(path).toLocalFile();
    path.replace(u'\\', u'/');
    const QString resolved = resolvePathCase(QDir::cleanPath(path));
    // Only an existing regular file counts; a directory or a missing path gives an empty string.
    return QFileInfo(resolved).isFile() ? resolved : QString();
}

} // namespace

QVariant loadLocalPicture(const QUrl &name)
{
    const QString file = localPictureFile(name);
    if (file.isEmpty())
        return {};
    QImage image(file);
    // An unreadable or unsupported picture gives a null variant, so the caller falls back to the
    // base loader.
    if (image.isNull())
        return {};
    return image;
}

QVariant LocalHtmlDocument::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource) {
        const QVariant v = loadLocalPicture(name);
        if (v.isValid())
            return v;
    }
    return QTextDocument::loadResource(type, name);
}

void applyViewerDefaults(QTextDocument &doc)
{
    QFont font(u"Verdana"_s);
    font.setStyleHint(QFont::SansSerif);
    // The document's point size is kept when it has one; a pixel-sized font reports -1, and then
    // the new font keeps its own default size.
    if (doc.defaultFont().pointSizeF() > 0)
        font.setPointSizeF(doc.defaultFont().pointSizeF());
    doc.setDefaultFont(font);
    // Fixed-width text asks for Courier New; Qt falls back when it is missing.
    doc.setDefaultStyleSheet(u"pre, code, tt { font-family: 'Courier New', "
                             u"monospace; }"_s);
    // Lines break between words only: a narrow column grows to its longest
    // word or amount instead of splitting it.
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
}

HtmlViewer::HtmlViewer(QWidget *parent) : QTextBrowser(parent)
{
    // Links are never followed here; a click only comes out as linkClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The page is white with black text whatever the system palette is.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    applyViewerDefaults(*document());
    setWordWrapMode(QTextOption::WordWrap);
    m_partTimer = new QTimer(this);
    // Single-shot, so each start schedules exactly one appendNextPart.
    m_partTimer->setSingleShot(true);
    connect(m_partTimer, &QTimer::timeout, this, &HtmlViewer::appendNextPart);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { Q_EMIT linkClicked(url.toString()); });
    connect(this, qOverload<const QUrl &>(&QTextBrowser::highlighted), this,
            [this](const QUrl &url) { Q_EMIT linkHovered(url.toString()); });
}

void HtmlViewer::setLines(const QStringList &lines)
{
    m_lines = lines;
    // m_loading is cleared before anything else, so a tick still pending from the previous page
    // returns at once.
    m_loading = false;
    m_cutter = ViewerFeedCutter(lines, m_feedSizes);
    QString first;
    if (m_cutter.hasBody())
        first = m_cutter.nextPart();
    // Parts are used only when there is a body, more than the first part, and the cut balances;
    // otherwise the joined lines are set whole and any pending tick is stopped.
    if (m_cutter.hasBody() && !m_cutter.atEnd() && !m_cutter.isBroken()) {
        setHtml(m_cutter.document(first));
        m_loading = true;
        // The next part waits for the first screenful to be painted (see
        // paintEvent); a viewer that is not painted gets its parts all the same.
        m_partTimer->start(kUnpaintedPartDelayMs);
    } else {
        m_partTimer->stop();
        setHtml(lines.join(u'\n'));
    }
    // Called after setHtml, so back and forward never lead to the previous page.
    clearHistory();
}

void HtmlViewer::appendNextPart()
{
    if (!isLoading())
        return;
    const QString part = m_cutter.nextPart();
    // m_loading is updated before the broken check, which may clear it again.
    m_loading = !m_cutter.atEnd();
    if (m_cutter.isBroken()) {
        // The page's tables do not balance: it is shown as its lines after all.
        m_loading = false;
        // Replaces everything appended so far with the full plain page.
        setHtml(m_lines.join(u'\n'));
    } else {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(m_cutter.document(part));
    }
    // One part per turn of the event loop: clicks, scrolling and painting go
    // on in between.
    if (isLoading())
        m_partTimer->start(0);
    else
        m_partTimer->stop();
}

void HtmlViewer::paintEvent(QPaintEvent *event)
{
    QTextBrowser::paintEvent(event);
    // A nonzero interval means the 50 ms start made by setLines is still pending; the first paint
    // brings the next part forward to the next turn of the loop. For example, a page painted after
    // 10 ms gets its second part then, not at 50 ms. Once the interval is 0, later paints do not
    // restart the timer.
    if (isLoading() && m_partTimer->interval() != 0)
        m_partTimer->start(0);
}

void HtmlViewer::finishLoading()
{
    // Appends synchronously, without returning to the event loop, until appendNextPart clears
    // m_loading.
    while (isLoading())
        appendNextPart();
}

void HtmlViewer::scrollToAnchor(const QString &name)
{
    finishLoading();
    QTextBrowser::scrollToAnchor(name);
}

QString HtmlViewer::viewerText(const QStringList &lines)
{
    const ViewerFeed feed = cutForViewer(lines);
    // An uncut feed is its first part alone (empty when it has none); a cut feed is head, parts
    // and tail joined by newlines.
    if (!feed.isCut())
        return feed.parts.value(0);
    return feed.head + u'\n' + feed.parts.join(u'\n') + u'\n' + feed.tail;
}

PrintDocument HtmlViewer::printDocument() const
{
    // The lines are always the viewer's own; when no title was set, the document's HTML title is
    // used.
    PrintDocument doc = m_print;
    doc.lines = m_lines;
    if (doc.title.isEmpty())
        doc.title = documentTitle();
    return doc;
}

bool HtmlViewer::findText(const QString &text, bool caseSensitive)
{
    // Empty text returns false before loading the rest, so findInPage shows its not-found message.
    if (text.isEmpty())
        return false;
    // The whole page is loaded first so that the search also covers parts not yet appended.
    finishLoading();
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    // find starts at the current cursor, so each call continues after the previous match.
    return find(text, flags);
}

QVariant HtmlViewer::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource) {
        const QVariant v = loadLocalPicture(name);
        if (v.isValid())
            return v;
    }
    return QTextBrowser::loadResource(type, name);
}

void HtmlViewer::contextMenuEvent(QContextMenuEvent *event)
{
    HtmlPopupMenu::instance().popup(this, event->globalPos());
    event->accept();
}

void HtmlViewer::keyPressEvent(QKeyEvent *event)
{
    // Plain Ctrl+F is also checked, for platforms whose Find sequence is a different key.
    if (event->matches(QKeySequence::Find) ||
        (event->key() == Qt::Key_F && event->modifiers() == Qt::ControlModifier)) {
        // The shared menu's target follows the viewer where the key was pressed.
        HtmlPopupMenu::instance().setTarget(this);
        findWindow().openFor(this);
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

HtmlPopupMenu &HtmlPopupMenu::instance()
{
    // Created on the first call and never deleted, so it lasts as long as the program.
    static HtmlPopupMenu *menu = new HtmlPopupMenu;
    return *menu;
}

HtmlPopupMenu::HtmlPopupMenu()
{
    m_menu = new QMenu;
    m_kopyala = m_menu->addAction(u"Kopyala"_s);
    m_bul = m_menu->addAction(u"Bul..."_s);
    m_yazdir = m_menu->addAction(u"Yazdır..."_s);
    connect(m_kopyala, &QAction::triggered, this, &HtmlPopupMenu::copySelection);
    connect(m_bul, &QAction::triggered, this, &HtmlPopupMenu::openFind);
    connect(m_yazdir, &QAction::triggered, this, &HtmlPopupMenu::printTarget);
    // Kopyala is re-evaluated each time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &HtmlPopupMenu::updateActions);
}

void HtmlPopupMenu::setTarget(HtmlViewer *viewer)
{
    m_target = viewer;
    updateActions();
}

void HtmlPopupMenu::popup(HtmlViewer *viewer, const QPoint &globalPos)
{
    setTarget(viewer);
    m_menu->popup(globalPos);
}

void HtmlPopupMenu::updateActions()
{
    // A null target (never set, or the viewer destroyed) disables Kopyala.
    m_kopyala->setEnabled(m_target && m_target->textCursor().hasSelection());
}

void HtmlPopupMenu::copySelection()
{
    // Checked again because the target or its selection can change between opening the menu and
    // choosing the command.
    if (m_target && m_target->textCursor().hasSelection())
        m_target->copy();
}

void HtmlPopupMenu::openFind()
{
    // A null target is passed on as it is; the find window then searches nothing and findInPage
    // returns false.
    findWindow().openFor(m_target);
}

void HtmlPopupMenu::printTarget()
{
    if (m_target)
        printWithDialog(m_target->printDocument(), m_target->window());
}
