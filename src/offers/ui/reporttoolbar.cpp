/*
 * A row of tool buttons and a "Resim" box above the report, plus a separate hint label. Print,
 * preview, find and export go to the ReportPrinter, and each does nothing while that pointer is
 * null. Refresh asks the calculation to rebuild, and the PDF and mail buttons go to an
 * OfferPdfCommands object. The pictures choice lives in the calculation's "Resim" list item. Both
 * the box and the printer's `pictures` callback read it from there, so a print uses the value the
 * offer file keeps.
 */
#include "offers/ui/reporttoolbar.h"

#include "foundation/store/memorytable.h"
#include "foundation/text.h"
#include "offers/ui/pipepricewindow.h"
#include "offers/ui/pricechangedialog.h"
#include "poolcalc/pricechange.h"
#include "poolcalc/calculationstate.h"
#include "widgets/htmlviewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace offers
{

ReportToolbar::ReportToolbar(ReportPrinter *printer, pool::CalculationState &state, QWidget *parent)
    : QWidget(parent), m_printer(printer), m_state(state)
{
    setObjectName(u"pnlRaporAraclari"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Each button is auto-raised and appended to the row when it is made, so the order of the
    // calls below is the order on screen.
    const auto button = [this, row](const char *name, const char *text, const char *hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(u(name));
        b->setText(u(text));
        b->setToolTip(u(hint));
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    refreshButton = button("btnYenile", "Yenile", "Raporu yeniden oluştur");
    printButton = button("btnYazdir", "Yazdır", "Raporu Yazdır");
    previewButton = button("btnOnizleme", "Önizleme", "Önizleme");
    findButton = button("btnBul", "Bul", "Seçili rapor içinde Ara");
    exportButton = button("btnExport", "Export", "Export");
    priceChangeButton = button("btnfiyataa", "Fiyat +/-", "Fiyatları Arttır/Azalt");
    pipePricesButton = button("btnBoruFiyat", "Boru", "Boru Fiyatları");
    pdfButton = button("btnPdf", "PDF olarak kaydet", "PDF olarak kaydet");
    mailButton = button("btnEposta", "E-posta ile gönder", "E-posta ile gönder");
    picturesBox = new QCheckBox(u"Resim"_s, this);
    picturesBox->setObjectName(u"cbResim"_s);
    row->addWidget(picturesBox);
    row->addStretch(1);

    // The label's parent is the toolbar's parent, not the toolbar, so the caller can place it
    // outside this row.
    hintLabel = new QLabel(parent);
    hintLabel->setObjectName(u"lblIpucu"_s);

    // The box shows the calculation's "Resim", which the offer file keeps.
    picturesBox->setChecked(m_state.list(pool::ListName::Resim) == 1);
    // The PDF commands share the printer, the calculation and the hint line with the toolbar.
    pdfCommands = new OfferPdfCommands(m_printer, m_state, hintLabel, this);
    connect(pdfButton, &QToolButton::clicked, pdfCommands, &OfferPdfCommands::savePdf);
    connect(mailButton, &QToolButton::clicked, pdfCommands, &OfferPdfCommands::sendPdf);
    // The callback reads the calculation at each print rather than the box, so a print follows the
    // saved choice even if the box was not clicked.
    if (m_printer)
        m_printer->pictures = [this] { return m_state.list(pool::ListName::Resim) == 1; };
    connect(refreshButton, &QToolButton::clicked, this, [this] { m_state.rebuildReport(); });
    connect(printButton, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->print();
    });
    connect(previewButton, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->preview();
    });
    connect(findButton, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->find();
    });
    connect(exportButton, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->exportFiles();
    });
    connect(picturesBox, &QCheckBox::clicked, this, &ReportToolbar::picturesClicked);
    connect(priceChangeButton, &QToolButton::clicked, this, &ReportToolbar::priceChangeClicked);
    connect(pipePricesButton, &QToolButton::clicked, this, [this] { editPipePrices(window()); });
}

void ReportToolbar::priceChangeClicked()
{
    // An empty optional (the dialog was dismissed) changes nothing. Otherwise the change is
    // applied to the calculation and to both work-line tables.
    if (const std::optional<PriceChange> change = PriceChangeDialog::ask(window()))
        changeCalculationPrices(m_state, {&memoryTables().TBMEKANIK, &memoryTables().TBELK}, *change);
}

void ReportToolbar::watchLinks(HtmlViewer *viewer)
{
    if (!viewer)
        return;
    // The label is the connection's context, so the connection ends when the label is destroyed.
    // An href for which reportLinkHint gives empty text clears the line.
    connect(viewer, &HtmlViewer::linkHovered, hintLabel,
            [this](const QString &href) { hintLabel->setText(reportLinkHint(href)); });
}

void ReportToolbar::picturesClicked()
{
    // tabs() comes from a QPointer and may be null once the tab widget is gone.
    if (m_printer && m_printer->tabs())
        m_printer->tabs()->setCurrentIndex(int(Detail));
    // The choice changes the calculation (and is saved with it); the report follows.
    if (!m_state.chooseListItem(pool::ListName::Resim, picturesBox->isChecked() ? 1 : 0))
        m_state.rebuildReport();
}

} // namespace offers
