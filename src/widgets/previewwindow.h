#pragma once

#include "widgets/printservice.h"

#include <QDialog>
#include <QList>
#include <QMainWindow>
#include <QPicture>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class HtmlViewer;
class PreviewPages;

// "Önizleme Durumu": shown modally while the pages are rendered; "Vazgeç" asks
// the rendering to stop.
// Form name: TFPrnStatus.
class PrintStatusDialog : public QDialog
{
    Q_OBJECT
public:
    PrintStatusDialog(const PrintDocument &doc, const QPageLayout &layout,
                      QWidget *parent = nullptr);

    QLabel *statusLabel;
    QPushButton *cancelButton;

    // Runs the dialog; the pages, or nothing when the rendering was cancelled.
    std::optional<QList<QPicture>> render();
    bool cancelled() const { return m_cancelled; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void run();
    PrintDocument m_doc;
    QPageLayout m_layout;
    std::optional<QList<QPicture>> m_pages;
    bool m_started = false;
    bool m_cancelled = false;
};

// "Sayfaya Git": a page number from 1 to the number of pages.
// Form name: TFGoPage.
class GoToPageDialog : public QDialog
{
    Q_OBJECT
public:
    GoToPageDialog(int current, int count, QWidget *parent = nullptr);
    QSpinBox *pageBox;
    QPushButton *okButton;
    QPushButton *cancelButton;
    int page() const;
};

// The print preview "Önizleme".
// Form name: TFPreview.
class PreviewWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum class Tool { Zoom, Hand };
    // Zoom list entries before the fixed percentages.
    enum ZoomEntry { FitPage = 0, FitWidth = 1, UserDefined = 2 };

    PreviewWindow(const QList<QPicture> &pages, const QSizeF &paperInches,
                  QWidget *parent = nullptr);

    // Toolbar
    QToolButton *previousPageButton;
    QToolButton *nextPageButton;
    QComboBox *zoomList;
    QToolButton *fitPageButton;
    QToolButton *fitWidthButton;
    QToolButton *gridButton;
    QToolButton *zoomToolButton;
    QToolButton *handToolButton;
    QToolButton *onePageButton;
    QToolButton *twoPagesButton;
    QToolButton *closeButton;
    // Status strip
    QToolButton *barFirstButton;
    QToolButton *barPreviousButton;
    QToolButton *barNextButton;
    QToolButton *barLastButton;
    QToolButton *barGoToButton;
    QLabel *pageLabel;
    QLabel *zoomLabel;
    QLabel *hintLabel;
    QScrollArea *scroll;

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; } // 0-based
    double zoomFactor() const { return m_zoom; }
    Tool tool() const { return m_tool; }
    bool gridShown() const { return m_grid; }
    int pagesSideBySide() const { return m_twoPages ? 2 : 1; }
    const QList<QPicture> &pages() const { return m_pages; }
    QSizeF paperInches() const { return m_paper; }

    void setCurrentPage(int index);
    void setZoomFactor(double factor);
    // A click of the zoom tool at a point of the page view.
    void zoomClick(Qt::MouseButton button, const QPoint &viewPos);
    double screenDpi() const;

    void cbZoomChange(int index);
    void goToPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class PreviewPages;
    void applyZoomEntry();
    void updateStatus();
    void relayout();
    QToolButton *tool(const QString &text, const QString &hint);

    QList<QPicture> m_pages;
    QSizeF m_paper;
    int m_current = 0;
    double m_zoom = 1.0;
    Tool m_tool = Tool::Zoom;
    bool m_grid = false;
    bool m_twoPages = false;
    PreviewPages *m_view;
    QPoint m_dragStart;
    QPoint m_dragScroll;
};

// Renders the viewer's document with the status window and shows the preview
// (maximised, deleted on close). Nothing is shown when the rendering was
// cancelled; returns the window otherwise.
PreviewWindow *printPreview(HtmlViewer *viewer, QWidget *parent = nullptr);
PreviewWindow *printPreview(const PrintDocument &doc, QWidget *parent = nullptr);
