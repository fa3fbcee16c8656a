/*
 * Renders a print document into a list of QPicture pages behind a modal progress dialog, then
 * shows them in a preview window with paging, zoom, grid and hand tools. TFPrnStatus::render runs
 * the dialog, and the rendering starts from a zero-delay timer once the dialog is shown. Each page
 * callback pumps events so that Vazgeç can set the cancel flag. printPreview joins the two steps:
 * it returns null on cancel or failure, and otherwise opens a maximised TFPreview that deletes
 * itself on close. TFPreview holds the pages, the paper size in inches, the zoom factor and the
 * current page, and PreviewPages reads these through its back pointer to size and paint the sheets
 * inside a scroll area.
 */
#include "catalogue/ui/preview.h"

#include "catalogue/ui/htmlviewer.h"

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

// ---------------------------------------------------------------- TFPrnStatus

TFPrnStatus::TFPrnStatus(const PrintDocument &doc, const QPageLayout &layout, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_layout(layout)
{
    setObjectName("TFPrnStatus");
    setWindowTitle(QStringLiteral("Önizleme Durumu"));
    setModal(true);
    lblDurum = new QLabel(this);
    lblDurum->setMinimumWidth(240);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(lblDurum);
    l->addWidget(btnVazgec, 0, Qt::AlignHCenter);
    connect(btnVazgec, &QPushButton::clicked, this, &TFPrnStatus::reject);
}

// Blocks in the dialog's own event loop until run or reject ends it, then hands back the pages
// only if nothing set the cancel flag.
std::optional<QList<QPicture>> TFPrnStatus::render()
{
    exec();
    return m_cancelled ? std::nullopt : m_pages;
}

void TFPrnStatus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag keeps a second show from starting another render. The zero-delay timer lets the
    // dialog paint first, before run blocks inside renderPages.
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &TFPrnStatus::run);
    }
}

// While rendering is under way, closing here would end exec with renderPages still on the stack.
// So only the flag is set, and run closes the dialog once the callback has returned false. The
// Escape key reaches this same path.
void TFPrnStatus::reject()
{
    // Stops the rendering; the window closes when the rendering has returned.
    m_cancelled = true;
    if (!m_started)
        QDialog::reject();
}

void TFPrnStatus::run()
{
    // The callback gets 0 for the layout step and a page number after that. processEvents repaints
    // the label and lets a Vazgeç click reach reject; the return value tells the renderer whether
    // to go on.
    m_pages = renderPages(m_doc, m_layout, [this](int page) {
        lblDurum->setText(page == 0 ? QStringLiteral("Düzenleniyor")
                                    : QStringLiteral("Sayfa Numarası ") + QString::number(page));
        QCoreApplication::processEvents();
        return !m_cancelled;
    });
    // An empty result from renderPages is treated like a cancel, so render() returns nullopt.
    if (!m_pages)
        m_cancelled = true;
    if (m_cancelled)
        QDialog::reject();
    else
        accept();
}

// ------------------------------------------------------------------- TFGoPage

TFGoPage::TFGoPage(int current, int count, QWidget *parent) : QDialog(parent)
{
    setObjectName("TFGoPage");
    setWindowTitle(QStringLiteral("Sayfaya Git"));
    sePage = new QSpinBox(this);
    // With a count of 0 the range is still 1..1. The start value is clamped into it, so current 7
    // with count 5 shows 5.
    sePage->setRange(1, qMax(1, count));
    sePage->setValue(qBound(1, current, qMax(1, count)));
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnTamam->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Sayfa"), this));
    l->addWidget(sePage);
    l->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

// The value is one-based; btnGitClick subtracts one.
int TFGoPage::page() const
{
    return sePage->value();
}

// ------------------------------------------------------------- PreviewPages

// The pages as the preview draws them: one or two sheets with 20 pixels around,
// centred when they fit, with the grid and the tools' mouse handling.
class PreviewPages : public QWidget
{
public:
    explicit PreviewPages(TFPreview *preview) : QWidget(preview), p(preview)
    {
        setMouseTracking(true);
    }

    // Pixels per inch are zoom × screen dpi. For example, 8.27 × 11.69 inches at 96 dpi and zoom 1
    // gives about 794 × 1122 pixels.
    QSizeF pagePixels() const
    {
        const double k = p->m_zoom * p->screenDpi();
        return QSizeF(p->m_paper.width() * k, p->m_paper.height() * k);
    }
    QSizeF contentSize() const
    {
        const QSizeF pg = pagePixels();
        const bool two = p->m_twoPages;
        // In two-page mode the width is two sheets plus a 20-pixel gap, e.g. 794 × 2 + 20 = 1608.
        return QSizeF(two ? pg.width() * 2 + 20 : pg.width(), pg.height());
    }
    QPointF origin() const
    {
        const QSizeF c = contentSize();
        // An axis is centred only when the content plus its 20-pixel margin fits; otherwise it
        // starts 10 pixels in, matching the margin relayout adds. For example, width 1000 and
        // content 794 gives x = 103.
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
            const int index = p->m_current + i;
            // On the last page in two-page mode the second sheet is left out.
            if (index >= p->pageCount())
                break;
            const QRectF sheet(o.x() + i * (pg.width() + 20), o.y(), pg.width(), pg.height());
            painter.fillRect(sheet, Qt::white);
            painter.setPen(Qt::black);
            painter.drawRect(sheet);
            const QPicture &pic = p->m_pages.at(index);
            painter.save();
            painter.translate(sheet.topLeft());
            // The picture is recorded in its own logical dpi, so sheet pixels are divided by paper
            // inches × that dpi. For example, 1122 px / (11.69 in × 300 dpi) gives k ≈ 0.32.
            const double k = pg.height() / (p->m_paper.height() * pic.logicalDpiY());
            painter.scale(k, k);
            painter.drawPicture(0, 0, pic);
            painter.restore();
            if (p->m_grid) {
                painter.save();
                painter.setPen(QColor(192, 192, 192));
                // Grid lines fall one paper inch apart at the current zoom, starting one inch in
                // from the sheet's top-left corner.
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
    TFPreview *p;
};

// ------------------------------------------------------------------ TFPreview

namespace
{
// Entries from index 3 onward line up with zoomFactors through i - 3. For example, "%100" at index
// 6 maps to zoomFactors[3] = 1.0.
const QStringList zoomEntries{QStringLiteral("Sayfaya Sığdır"),
                              QStringLiteral("Genişliğe Sığdır"),
                              QStringLiteral("Kullancı Tanımlı"),
                              QStringLiteral("%25"),
                              QStringLiteral("%50"),
                              QStringLiteral("%75"),
                              QStringLiteral("%100"),
                              QStringLiteral("%125"),
                              QStringLiteral("%150"),
                              QStringLiteral("%200"),
                              QStringLiteral("%300"),
                              QStringLiteral("%400")};
const double zoomFactors[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
} // namespace

QToolButton *TFPreview::tool(const QString &text, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setText(text);
    // With no hint given, the tooltip is the text without its mnemonic ampersand, so "&Kapat"
    // becomes "Kapat". The event filter makes hovering show this hint in lblIpucu.
    b->setToolTip(hint.isEmpty() ? QString(text).remove(u'&') : hint);
    b->setAutoRaise(true);
    b->installEventFilter(this);
    return b;
}

TFPreview::TFPreview(const QList<QPicture> &pages, const QSizeF &paperInches, QWidget *parent)
    : QMainWindow(parent), m_pages(pages), m_paper(paperInches)
{
    setObjectName("TFPreview");
    setWindowTitle(QStringLiteral("Önizleme"));
    // An empty paper size falls back to 8.27 × 11.69 inches (A4).
    if (m_paper.isEmpty())
        m_paper = QSizeF(8.27, 11.69);

    btnOnceki = tool(QStringLiteral("Önce&ki"), QStringLiteral("Önceki Sayfa"));
    btnSonraki = tool(QStringLiteral("&Sonraki"), QStringLiteral("Sonraki Sayfa"));
    cbZoom = new QComboBox(this);
    cbZoom->addItems(zoomEntries);
    cbZoom->installEventFilter(this);
    cbZoom->setToolTip(QStringLiteral("Büyütme Oranı"));
    btnSayfayaSigdir = tool(QStringLiteral("Sağfaya Sığdır"), {});
    btnGenislige = tool(QStringLiteral("Genişliğe Sığdır"), {});
    btnIzgara = tool(QStringLiteral("Izgara Göster/Gösterme"), {});
    btnIzgara->setCheckable(true);
    btnZoomTool = tool(QStringLiteral("Büyütme/Küçeltme İşlemleri"), {});
    btnHandTool = tool(QStringLiteral("Sayfa Kaydırma Aracı"), {});
    btnZoomTool->setCheckable(true);
    btnHandTool->setCheckable(true);
    // Only one of the zoom and hand tools stays checked, and zoom is the starting tool.
    btnZoomTool->setAutoExclusive(true);
    btnHandTool->setAutoExclusive(true);
    btnZoomTool->setChecked(true);
    btnBir = tool(QStringLiteral("&1"), QStringLiteral("Tek Sayfa"));
    btnIki = tool(QStringLiteral("&2"), QStringLiteral("İki Sayfa"));
    btnKapat = tool(QStringLiteral("&Kapat"), {});

    auto *bar = addToolBar(QStringLiteral("Önizleme"));
    bar->setMovable(false);
    for (QWidget *w : {static_cast<QWidget *>(btnOnceki), static_cast<QWidget *>(btnSonraki),
                       static_cast<QWidget *>(cbZoom), static_cast<QWidget *>(btnSayfayaSigdir),
                       static_cast<QWidget *>(btnGenislige), static_cast<QWidget *>(btnIzgara),
                       static_cast<QWidget *>(btnZoomTool), static_cast<QWidget *>(btnHandTool),
                       static_cast<QWidget *>(btnBir), static_cast<QWidget *>(btnIki),
                       static_cast<QWidget *>(btnKapat)})
        bar->addWidget(w);

    scroll = new QScrollArea(this);
    // The view's size is set by relayout rather than by the scroll area, so scroll bars appear
    // when the sheets are larger than the viewport.
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view = new PreviewPages(this);
    // Filtering the view's events is how the zoom and hand tools receive mouse input.
    m_view->installEventFilter(this);
    scroll->setWidget(m_view);
    setCentralWidget(scroll);

    btnIlk = tool(QStringLiteral("|<"), QStringLiteral("İlk Sayfa"));
    btnGeri = tool(QStringLiteral("<"), QStringLiteral("Önceki Sayfa"));
    btnIleri = tool(QStringLiteral(">"), QStringLiteral("Sonraki Sayfa"));
    btnSon = tool(QStringLiteral(">|"), QStringLiteral("Son Sayfa"));
    btnGit = tool(QStringLiteral("..."), QStringLiteral("Seçilecek Sayfaya Git"));
    lblSayfa = new QLabel(this);
    lblZoom = new QLabel(this);
    lblIpucu = new QLabel(this);
    auto *strip = new QWidget(this);
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(2, 0, 2, 0);
    for (QWidget *w : {btnIlk, btnGeri, btnIleri, btnSon, btnGit})
        sl->addWidget(w);
    sl->addWidget(lblSayfa);
    sl->addSpacing(12);
    sl->addWidget(lblZoom);
    sl->addSpacing(12);
    sl->addWidget(lblIpucu, 1);
    statusBar()->addWidget(strip, 1);

    connect(btnOnceki, &QToolButton::clicked, this, [this] { setCurrentPage(m_current - 1); });
    connect(btnSonraki, &QToolButton::clicked, this, [this] { setCurrentPage(m_current + 1); });
    connect(btnGeri, &QToolButton::clicked, this, [this] { setCurrentPage(m_current - 1); });
    connect(btnIleri, &QToolButton::clicked, this, [this] { setCurrentPage(m_current + 1); });
    connect(btnIlk, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(btnSon, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount() - 1); });
    connect(btnGit, &QToolButton::clicked, this, &TFPreview::btnGitClick);
    connect(cbZoom, &QComboBox::currentIndexChanged, this, &TFPreview::cbZoomChange);
    // Setting an index that is already current emits no signal, so applyZoomEntry is called
    // directly to refit for the present size. When the index does change, the fit runs twice, once
    // through cbZoomChange.
    auto entry = [this](int index) {
        cbZoom->setCurrentIndex(index);
        applyZoomEntry();
    };
    connect(btnSayfayaSigdir, &QToolButton::clicked, this, [entry] { entry(FitPage); });
    connect(btnGenislige, &QToolButton::clicked, this, [entry] { entry(FitWidth); });
    // Switching between one and two pages changes the content width, so the page fit is
    // recomputed.
    connect(btnBir, &QToolButton::clicked, this, [this, entry] {
        m_twoPages = false;
        entry(FitPage);
    });
    connect(btnIki, &QToolButton::clicked, this, [this, entry] {
        m_twoPages = true;
        entry(FitPage);
    });
    connect(btnIzgara, &QToolButton::toggled, this, [this](bool on) {
        m_grid = on;
        m_view->update();
    });
    connect(btnZoomTool, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            m_tool = Tool::Zoom;
    });
    connect(btnHandTool, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            m_tool = Tool::Hand;
    });
    connect(btnKapat, &QToolButton::clicked, this, &QWidget::close);

    resize(800, 600);
    // Computes the first zoom from the combo's current entry, its first item after addItems.
    // resizeEvent refits once the real window size is known.
    applyZoomEntry();
    updateStatus();
}

double TFPreview::screenDpi() const
{
    // A window that is not yet on a screen falls back to 96 dpi.
    if (const QScreen *s = screen())
        return s->logicalDotsPerInchY();
    return 96.0;
}

void TFPreview::setCurrentPage(int index)
{
    // With no pages, nothing changes. Otherwise the index is clamped, so -1 becomes 0 and 12 with
    // ten pages becomes 9.
    if (m_pages.isEmpty())
        return;
    m_current = qBound(0, index, pageCount() - 1);
    updateStatus();
    m_view->update();
}

void TFPreview::setZoomFactor(double factor)
{
    m_zoom = factor;
    relayout();
    updateStatus();
}

void TFPreview::cbZoomChange(int)
{
    applyZoomEntry();
}

void TFPreview::applyZoomEntry()
{
    const int i = cbZoom->currentIndex();
    const double dpi = screenDpi();
    // The usable height is the scroll area minus 20 pixels, converted to inches and divided by the
    // paper height. For example, (600 - 20) / 96 / 11.69 ≈ 0.52. The 0.01 floor keeps the zoom
    // positive in a tiny window.
    if (i == FitPage)
        setZoomFactor(qMax(0.01, (scroll->height() - 20) / dpi / m_paper.height()));
    else if (i == FitWidth)
        setZoomFactor(qMax(0.01, (scroll->width() - 20) / dpi / m_paper.width()));
    else if (i >= 3 && i - 3 < int(std::size(zoomFactors)))
        setZoomFactor(zoomFactors[i - 3]);
    // "Kullancı Tanımlı" keeps the last factor.
}

// A left click multiplies the zoom by 1.5 and a right click divides it by 1.5. The limits are
// checked before each step, so 19 can still grow to 28.5. The combo is switched to the
// user-defined entry with its signals blocked, so cbZoomChange does not reapply a preset.
void TFPreview::zoomClick(Qt::MouseButton button, const QPoint &viewPos)
{
    const double old = m_zoom;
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
    const QSignalBlocker block(cbZoom);
    cbZoom->setCurrentIndex(UserDefined);
    const QPointF o = m_view->origin();
    // The click point is converted to page units at the old zoom, then scaled by the new one and
    // centred in the viewport. For example, origin 10, click 310, old zoom 1 gives 300. At zoom
    // 1.5 the target is 460, and with a viewport 780 wide the bar is set to 70.
    const QPointF onPage = (QPointF(viewPos) - o) / old;
    relayout();
    updateStatus();
    const QPointF target = m_view->origin() + onPage * m_zoom;
    scroll->horizontalScrollBar()->setValue(int(target.x() - scroll->viewport()->width() / 2));
    scroll->verticalScrollBar()->setValue(int(target.y() - scroll->viewport()->height() / 2));
}

void TFPreview::btnGitClick()
{
    // The dialog works with one-based page numbers, while m_current is zero-based.
    TFGoPage dlg(m_current + 1, pageCount(), this);
    if (dlg.exec() == QDialog::Accepted)
        setCurrentPage(dlg.page() - 1);
}

void TFPreview::relayout()
{
    const QSizeF c = m_view->contentSize();
    // The extra 20 pixels give the 10-pixel margin that origin assumes. Expanding to the viewport
    // size lets origin centre the sheets when they are smaller.
    const QSize need(int(std::ceil(c.width())) + 20, int(std::ceil(c.height())) + 20);
    m_view->resize(need.expandedTo(scroll->viewport()->size()));
    m_view->update();
}

void TFPreview::updateStatus()
{
    const int n = pageCount();
    // An empty page list shows "Sayfa 0 / 0", with every navigation button disabled.
    lblSayfa->setText(QStringLiteral("Sayfa %1 / %2").arg(n == 0 ? 0 : m_current + 1).arg(n));
    lblZoom->setText(QStringLiteral("%") + QString::number(qRound(m_zoom * 100)));
    const bool back = m_current > 0;
    const bool forward = m_current + 1 < n;
    btnOnceki->setEnabled(back);
    btnGeri->setEnabled(back);
    btnIlk->setEnabled(back);
    btnSonraki->setEnabled(forward);
    btnIleri->setEnabled(forward);
    btnSon->setEnabled(forward);
    // Going to a page needs at least two pages.
    btnGit->setEnabled(n > 1);
}

void TFPreview::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const int i = cbZoom->currentIndex();
    // Fit modes recompute the factor for the new size; other entries keep the zoom and only resize
    // the view.
    if (i == FitPage || i == FitWidth)
        applyZoomEntry();
    else
        relayout();
}

bool TFPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Presses and releases on the view are consumed, and the context menu is swallowed so a
    // right-click zoom-out shows no menu. Mouse moves return false so the view still receives
    // them.
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (m_tool == Tool::Zoom) {
                zoomClick(me->button(), me->position().toPoint());
            } else if (me->button() == Qt::LeftButton) {
                // Global coordinates are used because the view itself moves under the cursor as it
                // scrolls. Each move sets the bars from their values at press time minus the total
                // mouse delta.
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
                const QPoint delta = me->globalPosition().toPoint() - m_dragStart;
                scroll->horizontalScrollBar()->setValue(m_dragScroll.x() - delta.x());
                scroll->verticalScrollBar()->setValue(m_dragScroll.y() - delta.y());
            }
            lblIpucu->clear();
            return false;
        }
        case QEvent::MouseButtonRelease:
            m_view->setCursor(m_tool == Tool::Hand ? Qt::OpenHandCursor : Qt::ArrowCursor);
            return true;
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    } else if (auto *w = qobject_cast<QWidget *>(watched)) {
        if (event->type() == QEvent::Enter)
            lblIpucu->setText(w->toolTip());
        else if (event->type() == QEvent::Leave)
            lblIpucu->clear();
    }
    return QMainWindow::eventFilter(watched, event);
}

TFPreview *printPreview(const PrintDocument &doc, QWidget *parent)
{
    const QPageLayout layout = defaultPageLayout();
    TFPrnStatus status(doc, layout, parent);
    const auto pages = status.render();
    if (!pages)
        return nullptr;
    // The paper size passed on is the full page rectangle in inches. The pointer returned stops
    // being valid once the user closes the window, because of WA_DeleteOnClose.
    auto *preview = new TFPreview(*pages, layout.fullRect(QPageLayout::Inch).size(), parent);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The window flag keeps the preview a separate top-level window even though it has a parent.
    preview->setWindowFlag(Qt::Window);
    preview->showMaximized();
    return preview;
}

TFPreview *printPreview(HtmlViewer *viewer, QWidget *parent)
{
    // A null viewer gives null. With no parent, the viewer's top-level window becomes the owner of
    // both the dialog and the preview.
    if (!viewer)
        return nullptr;
    return printPreview(viewer->printDocument(), parent ? parent : viewer->window());
}
