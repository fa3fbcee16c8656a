#pragma once

#include "catalogue/ui/printservice.h"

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
class TFPrnStatus : public QDialog
{
    Q_OBJECT
public:
    TFPrnStatus(const PrintDocument &doc, const QPageLayout &layout, QWidget *parent = nullptr);

    QLabel *lblDurum;
    QPushButton *btnVazgec;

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
class TFGoPage : public QDialog
{
    Q_OBJECT
public:
    TFGoPage(int current, int count, QWidget *parent = nullptr);
    QSpinBox *sePage;
    QPushButton *btnTamam;
    QPushButton *btnVazgec;
    int page() const;
};

// The print preview "Önizleme".
class TFPreview : public QMainWindow
{
    Q_OBJECT
public:
    enum class Tool { Zoom, Hand };
    // Zoom list entries before the fixed percentages.
    enum ZoomEntry { FitPage = 0, FitWidth = 1, UserDefined = 2 };

    TFPreview(const QList<QPicture> &pages, const QSizeF &paperInches, QWidget *parent = nullptr);

    // Toolbar
    QToolButton *btnOnceki;
    QToolButton *btnSonraki;
    QComboBox *cbZoom;
    QToolButton *btnSayfayaSigdir;
    QToolButton *btnGenislige;
    QToolButton *btnIzgara;
    QToolButton *btnZoomTool;
    QToolButton *btnHandTool;
    QToolButton *btnBir;
    QToolButton *btnIki;
    QToolButton *btnKapat;
    // Status strip
    QToolButton *btnIlk;
    QToolButton *btnGeri;
    QToolButton *btnIleri;
    QToolButton *btnSon;
    QToolButton *btnGit;
    QLabel *lblSayfa;
    QLabel *lblZoom;
    QLabel *lblIpucu;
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
    void btnGitClick();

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
TFPreview *printPreview(HtmlViewer *viewer, QWidget *parent = nullptr);
TFPreview *printPreview(const PrintDocument &doc, QWidget *parent = nullptr);
