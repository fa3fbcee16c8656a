/*
 * Renders a print document into page pictures and shows them in a zoomable, scrollable preview.
 * printPreview first runs PrintStatusDialog, which starts renderPages from a zero-delay timer once
 * it is visible and pumps events between pages so Vazgeç can act; only an uncancelled result
 * reaches a PreviewWindow. PreviewWindow holds the pages, the paper size in inches, the current
 * index, the zoom, the tool and the display flags, and the private PreviewPages widget reads those
 * fields directly to paint one or two sheets. Zoom changes go through setZoomFactor or relayout,
 * which resize the page widget to the content plus a margin, and updateStatus refreshes the labels
 * and enables or disables the navigation buttons.
 */
#include "widgets/previewwindow.h"

#include "widgets/htmlviewer.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- PrintStatusDialog

PrintStatusDialog::PrintStatusDialog(const PrintDocument &doc, const QPageLayout &layout,
                                     QWidget *parent)
    : QDialog(parent), m_doc(doc), m_layout(layout)
{
    setObjectName("TFPrnStatus");
    setWindowTitle(u"Önizleme Durumu"_s);
    setModal(true);
    statusLabel = new QLabel(this);
    statusLabel->setMinimumWidth(240);
    cancelButton = new QPushButton(u"Vazgeç"_s, this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(statusLabel);
    l->addWidget(cancelButton, 0, Qt::AlignHCenter);
    connect(cancelButton, &QPushButton::clicked, this, &PrintStatusDialog::reject);
}

std::optional<QList<QPicture>> PrintStatusDialog::render()
{
    // exec blocks until run() accepts or rejects. A rejection before the rendering starts also
    // sets m_cancelled, so the result is empty in that case too.
    exec();
    return m_cancelled ? std::nullopt : m_pages;
}

void PrintStatusDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_started keeps a second showEvent from starting a second rendering. The zero-delay timer
    // lets the dialog appear before renderPages takes over the event loop.
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &PrintStatusDialog::run);
    }
}

void PrintStatusDialog::reject()
{
    // Stops the rendering; the window closes when the rendering has returned.
    m_cancelled = true;
    // Once the rendering has started, closing is left to run(), so exec returns only after
    // renderPages has returned.
    if (!m_started)
        QDialog::reject();
}

void PrintStatusDialog::run()
{
    // The callback gets 0 while the document is being laid out and page numbers after that.
    // processEvents lets clicks, including Vazgeç, be handled mid-render, and the returned flag is
    // how a cancel reaches renderPages.
    m_pages = renderPages(m_doc, m_layout, [this](int page) {
        statusLabel->setText(page == 0 ? u"Düzenleniyor"_s
                                       : u"Sayfa Numarası "_s + QString::number(page));
        QCoreApplication::processEvents();
        return !m_cancelled;
    });
    // An empty result from renderPages is treated like a cancellation, so render() returns nothing
    // for it as well.
    if (!m_pages)
        m_cancelled = true;
    if (m_cancelled)
        QDialog::reject();
    else
        accept();
}

// ------------------------------------------------------------------- GoToPageDialog

GoToPageDialog::GoToPageDialog(int current, int count, QWidget *parent) : QDialog(parent)
{
    setObjectName("TFGoPage");
    setWindowTitle(u"Sayfaya Git"_s);
    pageBox = new QSpinBox(this);
    // With zero pages, the range is still 1 to 1, so the spin box always has a valid value. The
    // starting page is clamped into the range: current 7 with 5 pages shows 5.
    pageBox->setRange(1, qMax(1, count));
    pageBox->setValue(qBound(1, current, qMax(1, count)));
    okButton = new QPushButton(u"Tamam"_s, this);
    cancelButton = new QPushButton(u"Vazgeç"_s, this);
    okButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(u"Sayfa"_s, this));
    l->addWidget(pageBox);
    l->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int GoToPageDialog::page() const
{
    return pageBox->value();
}

// ------------------------------------------------------------- PreviewPages

// The pages as the preview draws them: one or two sheets with 20 pixels around,
// centred when they fit, with the grid and the tools' mouse handling.
class PreviewPages : public QWidget
{
public:
    explicit PreviewPages(PreviewWindow *preview) : QWidget(preview), p(preview)
    {
        setMouseTracking(true);
    }

    QSizeF pagePixels() const
    {
        // The sheet size is paper inches × zoom × screen DPI. A4 height 11.69 in at zoom 1 and 96
        // dpi gives about 1122 pixels.
        const double k = p->m_zoom * p->screenDpi();
        return QSizeF(p->m_paper.width() * k, p->m_paper.height() * k);
    }
    QSizeF contentSize() const
    {
        const QSizeF pg = pagePixels();
        const bool two = p->m_twoPages;
        // In two-page mode the sheets sit side by side with a 20-pixel gap.
        return QSizeF(two ? pg.width() * 2 + 20 : pg.width(), pg.height());
    }
    QPointF origin() const
    {
        const QSizeF c = contentSize();
        // Content that fits with 20 pixels to spare is centred; otherwise it starts 10 pixels in.
        // This matches the 20 pixels relayout adds to the widget size.
        const double x = c.width() + 20 < width() ? (width() - c.width()) / 2 : 10;
        const double y = c.height() + 20 < height() ? (height() - c.height()) / 2 : 10;
        return QPointF(x, y);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QSizeF pg = pagePixels();
        const QPointF o = origin();
        const int shown = p->m_twoPages ? 2 : 1;
        for (int i = 0; i < shown; ++i) {
            // Two-page mode shows m_current and the page after it. The loop stops at the last
            // page, so an odd last page appears alone.
            const int index = p->m_current + i;
            if (index >= p->pageCount())
                break;
            const QRectF sheet(o.x() + i * (pg.width() + 20), o.y(), pg.width(), pg.height());
            painter.fillRect(sheet, Qt::white);
            painter.setPen(Qt::black);
            painter.drawRect(sheet);
            const QPicture &pic = p->m_pages.at(index);
            painter.save();
            painter.translate(sheet.topLeft());
            // The picture's coordinates are in its own logical DPI, so the sheet height divided by
            // the paper height in those units maps it onto the sheet. A 1122-pixel sheet, 11.69 in
            // paper and a 300 dpi picture give 1122 / 3507 ≈ 0.32.
            const double k = pg.height() / (p->m_paper.height() * pic.logicalDpiY());
            painter.scale(k, k);
            painter.drawPicture(0, 0, pic);
            painter.restore();
            if (p->m_grid) {
                painter.save();
                painter.setPen(QColor(192, 192, 192));
                // Grid lines are one inch apart at the current zoom. They start one inch in from
                // the sheet's top-left corner, so no line is drawn on the sheet's border.
                const double inch = p->m_zoom * p->screenDpi();
                for (double x = sheet.left() + inch; x < sheet.right(); x += inch)
                    painter.drawLine(QPointF(x, sheet.top()), QPointF(x, sheet.bottom()));
                for (double y = sheet.top() + inch; y < sheet.bottom(); y += inch)
                    painter.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
                painter.restore();
            }
        }
    }

private:
    PreviewWindow *p;
};

// ------------------------------------------------------------------ PreviewWindow

namespace
{
// The first three entries line up with ZoomEntry. From index 3 on, entry i uses zoomFactors[i -
// 3], so the two lists must stay in the same order and length.
const QStringList zoomEntries{u"Sayfaya Sığdır"_s,
                              u"Genişliğe Sığdır"_s,
                              u"Kullancı Tanımlı"_s,
                              u"%25"_s,
                              u"%50"_s,
                              u"%75"_s,
                              u"%100"_s,
                              u"%125"_s,
                              u"%150"_s,
                              u"%200"_s,
                              u"%300"_s,
                              u"%400"_s};
const double zoomFactors[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
} // namespace

QToolButton *PreviewWindow::tool(const QString &text, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setText(text);
    // Without a hint, the tooltip is the text with its mnemonic ampersand removed. Each button
    // gets the window as its event filter, so hovering over it shows the tooltip in hintLabel.
    b->setToolTip(hint.isEmpty() ? QString(text).remove(u'&') : hint);
    b->setAutoRaise(true);
    b->installEventFilter(this);
    return b;
}

PreviewWindow::PreviewWindow(const QList<QPicture> &pages, const QSizeF &paperInches,
                             QWidget *parent)
    : QMainWindow(parent), m_pages(pages), m_paper(paperInches)
{
    setObjectName("TFPreview");
    setWindowTitle(u"Önizleme"_s);
    // An empty paper size falls back to A4 portrait, 8.27 × 11.69 inches.
    if (m_paper.isEmpty())
        m_paper = QSizeF(8.27, 11.69);

    previousPageButton = tool(u"Önce&ki"_s, u"Önceki Sayfa"_s);
    nextPageButton = tool(u"&Sonraki"_s, u"Sonraki Sayfa"_s);
    zoomList = new QComboBox(this);
    zoomList->addItems(zoomEntries);
    zoomList->installEventFilter(this);
    zoomList->setToolTip(u"Büyütme Oranı"_s);
    fitPageButton = tool(u"Sağfaya Sığdır"_s, {});
    fitWidthButton = tool(u"Genişliğe Sığdır"_s, {});
    gridButton = tool(u"Izgara Göster/Gösterme"_s, {});
    gridButton->setCheckable(true);
    zoomToolButton = tool(u"Büyütme/Küçeltme İşlemleri"_s, {});
    handToolButton = tool(u"Sayfa Kaydırma Aracı"_s, {});
    zoomToolButton->setCheckable(true);
    handToolButton->setCheckable(true);
    // The two tool buttons are auto-exclusive, so checking one unchecks the other. Zoom starts
    // checked to match m_tool's default.
    zoomToolButton->setAutoExclusive(true);
    handToolButton->setAutoExclusive(true);
    zoomToolButton->setChecked(true);
    onePageButton = tool(u"&1"_s, u"Tek Sayfa"_s);
    twoPagesButton = tool(u"&2"_s, u"İki Sayfa"_s);
    closeButton = tool(u"&Kapat"_s, {});

    auto *bar = addToolBar(u"Önizleme"_s);
    bar->setMovable(false);
    for (QWidget *w :
         {static_cast<QWidget *>(previousPageButton), static_cast<QWidget *>(nextPageButton),
          static_cast<QWidget *>(zoomList), static_cast<QWidget *>(fitPageButton),
          static_cast<QWidget *>(fitWidthButton), static_cast<QWidget *>(gridButton),
          static_cast<QWidget *>(zoomToolButton), static_cast<QWidget *>(handToolButton),
          static_cast<QWidget *>(onePageButton), static_cast<QWidget *>(twoPagesButton),
          static_cast<QWidget *>(closeButton)})
        bar->addWidget(w);

    scroll = new QScrollArea(this);
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view = new PreviewPages(this);
    // The page widget's mouse events come to eventFilter, where the zoom and hand tools act on
    // them.
    m_view->installEventFilter(this);
    scroll->setWidget(m_view);
    setCentralWidget(scroll);

    barFirstButton = tool(u"|<"_s, u"İlk Sayfa"_s);
    barPreviousButton = tool(u"<"_s, u"Önceki Sayfa"_s);
    barNextButton = tool(u">"_s, u"Sonraki Sayfa"_s);
    barLastButton = tool(u">|"_s, u"Son Sayfa"_s);
    barGoToButton = tool(u"..."_s, u"Seçilecek Sayfaya Git"_s);
    pageLabel = new QLabel(this);
    zoomLabel = new QLabel(this);
    hintLabel = new QLabel(this);
    auto *strip = new QWidget(this);
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(2, 0, 2, 0);
    for (QWidget *w :
         {barFirstButton, barPreviousButton, barNextButton, barLastButton, barGoToButton})
        sl->addWidget(w);
    sl->addWidget(pageLabel);
    sl->addSpacing(12);
    sl->addWidget(zoomLabel);
    sl->addSpacing(12);
    sl->addWidget(hintLabel, 1);
    statusBar()->addWidget(strip, 1);

    connect(previousPageButton, &QToolButton::clicked, this,
            [this] { setCurrentPage(m_current - 1); });
    connect(nextPageButton, &QToolButton::clicked, this, [this] { setCurrentPage(m_current + 1); });
    connect(barPreviousButton, &QToolButton::clicked, this,
            [this] { setCurrentPage(m_current - 1); });
    connect(barNextButton, &QToolButton::clicked, this, [this] { setCurrentPage(m_current + 1); });
    connect(barFirstButton, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(barLastButton, &QToolButton::clicked, this,
            [this] { setCurrentPage(pageCount() - 1); });
    connect(barGoToButton, &QToolButton::clicked, this, &PreviewWindow::goToPage);
    connect(zoomList, &QComboBox::currentIndexChanged, this, &PreviewWindow::cbZoomChange);
    // entry sets the list index and also applies it directly. Re-selecting the same index emits no
    // currentIndexChanged, yet Fit Page pressed again must still refit.
    auto entry = [this](int index) {
        zoomList->setCurrentIndex(index);
        applyZoomEntry();
    };
    connect(fitPageButton, &QToolButton::clicked, this, [entry] { entry(FitPage); });
    connect(fitWidthButton, &QToolButton::clicked, this, [entry] { entry(FitWidth); });
    // m_twoPages is set before fitting so that relayout sizes the view for the new number of
    // sheets.
    connect(onePageButton, &QToolButton::clicked, this, [this, entry] {
        m_twoPages = false;
        entry(FitPage);
    });
    connect(twoPagesButton, &QToolButton::clicked, this, [this, entry] {
        m_twoPages = true;
        entry(FitPage);
    });
    connect(gridButton, &QToolButton::toggled, this, [this](bool on) {
        m_grid = on;
        m_view->update();
    });
    connect(zoomToolButton, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            m_tool = Tool::Zoom;
    });
    connect(handToolButton, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            m_tool = Tool::Hand;
    });
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);

    resize(800, 600);
    // The list starts on FitPage, so the first zoom fits the page. resizeEvent refits whenever the
    // window's size changes later.
    applyZoomEntry();
    updateStatus();
}

double PreviewWindow::screenDpi() const
{
    // A window without a screen assumes 96 dpi.
    if (const QScreen *s = screen())
        return s->logicalDotsPerInchY();
    return 96.0;
}

void PreviewWindow::setCurrentPage(int index)
{
    // With no pages, m_current stays 0 and nothing moves.
    if (m_pages.isEmpty())
        return;
    // Out-of-range indexes are clamped: with 10 pages, 12 becomes 9 and -1 becomes 0.
    m_current = qBound(0, index, pageCount() - 1);
    updateStatus();
    m_view->update();
}

void PreviewWindow::setZoomFactor(double factor)
{
    m_zoom = factor;
    relayout();
    updateStatus();
}

void PreviewWindow::cbZoomChange(int)
{
    applyZoomEntry();
}

void PreviewWindow::applyZoomEntry()
{
    const int i = zoomList->currentIndex();
    const double dpi = screenDpi();
    // FitPage converts the scroll area's height less a 20-pixel margin to inches and divides by
    // the paper height. For 600 px at 96 dpi and 11.69 in: 580 / 96 / 11.69 ≈ 0.52. FitWidth uses
    // one sheet's width even in two-page mode. The 0.01 floor keeps a tiny window from giving a
    // zero or negative zoom.
    if (i == FitPage)
        setZoomFactor(qMax(0.01, (scroll->height() - 20) / dpi / m_paper.height()));
    else if (i == FitWidth)
        setZoomFactor(qMax(0.01, (scroll->width() - 20) / dpi / m_paper.width()));
    else if (i >= 3 && i - 3 < int(std::size(zoomFactors)))
        setZoomFactor(zoomFactors[i - 3]);
    // "Kullancı Tanımlı" keeps the last factor.
}

void PreviewWindow::zoomClick(Qt::MouseButton button, const QPoint &viewPos)
{
    const double old = m_zoom;
    // A left click multiplies the zoom by 1.5 and a right click divides it by 1.5. The zoom does
    // not grow past a factor at or above 20, or shrink below one at or under 0.1. Other buttons do
    // nothing.
    if (button == Qt::LeftButton) {
        if (m_zoom >= 20)
            return;
        m_zoom *= 1.5;
    } else if (button == Qt::RightButton) {
        if (m_zoom <= 0.1)
            return;
        m_zoom /= 1.5;
    } else {
        return;
    }
    // Blocking the signal keeps the switch to UserDefined from reaching cbZoomChange. The factor
    // set by the click therefore stays in place.
    const QSignalBlocker block(zoomList);
    zoomList->setCurrentIndex(UserDefined);
    const QPointF o = m_view->origin();
    // The clicked point is taken in zoom-1 units relative to the sheets' origin, then scaled to
    // the new zoom and centred in the viewport. A click 110 px right of the origin at zoom 1 lands
    // 165 px right of the new origin at zoom 1.5.
    const QPointF onPage = (QPointF(viewPos) - o) / old;
    relayout();
    updateStatus();
    const QPointF target = m_view->origin() + onPage * m_zoom;
    scroll->horizontalScrollBar()->setValue(int(target.x() - scroll->viewport()->width() / 2));
    scroll->verticalScrollBar()->setValue(int(target.y() - scroll->viewport()->height() / 2));
}

void PreviewWindow::goToPage()
{
    // The dialog counts from 1, while m_current counts from 0.
    GoToPageDialog dlg(m_current + 1, pageCount(), this);
    if (dlg.exec() == QDialog::Accepted)
        setCurrentPage(dlg.page() - 1);
}

void PreviewWindow::relayout()
{
    const QSizeF c = m_view->contentSize();
    // The extra 20 pixels give the 10-pixel border origin() uses. The widget is never smaller than
    // the viewport, so origin() has room to centre the sheets.
    const QSize need(int(std::ceil(c.width())) + 20, int(std::ceil(c.height())) + 20);
    m_view->resize(need.expandedTo(scroll->viewport()->size()));
    m_view->update();
}

void PreviewWindow::updateStatus()
{
    const int n = pageCount();
    // With no pages, the label reads 0 / 0.
    pageLabel->setText(u"Sayfa %1 / %2"_s.arg(n == 0 ? 0 : m_current + 1).arg(n));
    zoomLabel->setText(u"%"_s + QString::number(qRound(m_zoom * 100)));
    const bool back = m_current > 0;
    const bool forward = m_current + 1 < n;
    previousPageButton->setEnabled(back);
    barPreviousButton->setEnabled(back);
    barFirstButton->setEnabled(back);
    nextPageButton->setEnabled(forward);
    barNextButton->setEnabled(forward);
    barLastButton->setEnabled(forward);
    barGoToButton->setEnabled(n > 1);
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const int i = zoomList->currentIndex();
    // The fit entries depend on the window size, so they are recalculated. Fixed and user-defined
    // factors only need the view resized.
    if (i == FitPage || i == FitWidth)
        applyZoomEntry();
    else
        relayout();
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every press on the page view is consumed. The zoom tool zooms at the pointer; the hand tool,
    // on a left press, records the pointer's global position and the scroll bar values for the
    // drag.
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (m_tool == Tool::Zoom) {
                zoomClick(me->button(), me->position().toPoint());
            } else if (me->button() == Qt::LeftButton) {
                m_dragStart = me->globalPosition().toPoint();
                m_dragScroll = QPoint(scroll->horizontalScrollBar()->value(),
                                      scroll->verticalScrollBar()->value());
                m_view->setCursor(Qt::ClosedHandCursor);
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (m_tool == Tool::Hand && (me->buttons() & Qt::LeftButton)) {
                // Dragging moves the scroll bars opposite to the pointer, measured from the values
                // at the press. Global positions keep the delta steady while the view moves under
                // the pointer.
                const QPoint delta = me->globalPosition().toPoint() - m_dragStart;
                scroll->horizontalScrollBar()->setValue(m_dragScroll.x() - delta.x());
                scroll->verticalScrollBar()->setValue(m_dragScroll.y() - delta.y());
            }
            hintLabel->clear();
            // Moves are not consumed, and any hovering hint is cleared.
            return false;
        }
        case QEvent::MouseButtonRelease:
            m_view->setCursor(m_tool == Tool::Hand ? Qt::OpenHandCursor : Qt::ArrowCursor);
            return true;
        // The context menu is swallowed, so a right click only zooms out.
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    } else if (auto *w = qobject_cast<QWidget *>(watched)) {
        if (event->type() == QEvent::Enter)
            hintLabel->setText(w->toolTip());
        else if (event->type() == QEvent::Leave)
            hintLabel->clear();
    }
    return QMainWindow::eventFilter(watched, event);
}

PreviewWindow *printPreview(const PrintDocument &doc, QWidget *parent)
{
    const QPageLayout layout = defaultPageLayout();
    PrintStatusDialog status(doc, layout, parent);
    const auto pages = status.render();
    // A cancelled rendering returns null and shows nothing.
    if (!pages)
        return nullptr;
    // The preview's paper size is the layout's full page rectangle in inches, margins included.
    auto *preview = new PreviewWindow(*pages, layout.fullRect(QPageLayout::Inch).size(), parent);
    // The window deletes itself on close, so the returned pointer is not valid after that.
    // Qt::Window makes it a top-level window even though it has a parent.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowFlag(Qt::Window);
    preview->showMaximized();
    return preview;
}

PreviewWindow *printPreview(HtmlViewer *viewer, QWidget *parent)
{
    if (!viewer)
        return nullptr;
    // Without a parent, the preview is parented to the viewer's top-level window.
    return printPreview(viewer->printDocument(), parent ? parent : viewer->window());
}
