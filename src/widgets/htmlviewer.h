#pragma once

#include "catalogue/printlayout.h"
#include "widgets/printservice.h"
#include "widgets/viewerfeed.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

// Pictures of the documents are named by local paths, often written
// Windows-style ("C:\...\DATA\head00.gif") or in another letter case than the
// file on disk. Returns the picture for such a name, or a null variant.
QVariant loadLocalPicture(const QUrl &name);

// A text document that finds its pictures as loadLocalPicture does; used for
// printing documents given as lines.
class LocalHtmlDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Sets the viewer defaults on a document: Verdana (or what the system offers in
// its place) as the default font, Courier New for fixed-width text, and lines
// that break between words only.
void applyViewerDefaults(QTextDocument &doc);

// The HTML viewer of every document window: shows a list of HTML lines, reports
// link clicks and hovers instead of following links itself, keeps no history,
// and opens the shared pop-up menu. Its print settings (margins, header and
// footer) are used when the document is printed or previewed.
class HtmlViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HtmlViewer(QWidget *parent = nullptr);

    // Shows the lines. A long page is shown in parts (see viewerfeed.h): the
    // first screenful at once, the rest appended while the program is idle.
    void setLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }
    // The HTML text the viewer lays out for the lines, all parts together.
    static QString viewerText(const QStringList &lines);
    // Whether parts of the page are still waiting to be appended.
    bool isLoading() const { return m_loading; }
    // Appends every part still waiting.
    void finishLoading();
    // The sizes of the parts a long page is cut into (for pages set later).
    void setFeedSizes(const ViewerFeedSizes &sizes) { m_feedSizes = sizes; }
    // Scrolls to an anchor, once the whole page is in (hides QTextEdit's).
    void scrollToAnchor(const QString &name);

    // Margins, header and footer of printing; the lines are the viewer's own.
    PrintDocument printDocument() const;
    void setPrintMargins(const printlayout::Margins &m) { m_print.margins = m; }
    printlayout::Margins printMargins() const { return m_print.margins; }
    void setPrintHeader(const PageDecorator &header) { m_print.header = header; }
    void setPrintFooter(const PageDecorator &footer) { m_print.footer = footer; }
    void setPrintTitle(const QString &title) { m_print.title = title; }

    // Searches forward from the cursor; selects and shows the match.
    bool findText(const QString &text, bool caseSensitive);

Q_SIGNALS:
    void linkClicked(const QString &href);
    void linkHovered(const QString &href); // empty when the mouse leaves a link

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void appendNextPart();

    QStringList m_lines;
    ViewerFeedCutter m_cutter;
    ViewerFeedSizes m_feedSizes;
    bool m_loading = false;
    QTimer *m_partTimer;
    PrintDocument m_print;
};

// The shared pop-up menu of the viewers: "Kopyala", "Bul...", "Yazdır...". The
// target is the viewer it was opened for last (or where Ctrl+F was pressed).
class HtmlPopupMenu : public QObject
{
    Q_OBJECT
public:
    static HtmlPopupMenu &instance();

    QMenu *menu() const { return m_menu; }
    QAction *actKopyala() const { return m_kopyala; }
    QAction *actBul() const { return m_bul; }
    QAction *actYazdir() const { return m_yazdir; }

    HtmlViewer *target() const { return m_target; }
    void setTarget(HtmlViewer *viewer);
    // Updates the commands for the viewer and shows the menu at `globalPos`.
    void popup(HtmlViewer *viewer, const QPoint &globalPos);
    // Enables "Kopyala" as the target's selection allows.
    void updateActions();

    void copySelection();
    void openFind();
    void printTarget();

private:
    HtmlPopupMenu();
    QMenu *m_menu;
    QAction *m_kopyala;
    QAction *m_bul;
    QAction *m_yazdir;
    QPointer<HtmlViewer> m_target;
};
