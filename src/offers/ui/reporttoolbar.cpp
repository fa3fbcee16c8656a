#include "offers/ui/reporttoolbar.h"

#include "foundation/text.h"
#include "poolcalc/calculationstate.h"
#include "widgets/htmlviewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace offers
{

ReportToolbar::ReportToolbar(ReportPrinter *printer, pool::CalculationState &state, QWidget *parent)
    : QWidget(parent), m_printer(printer), m_state(state)
{
    setObjectName(u("pnlRaporAraclari"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const auto button = [this, row](const char *name, const char *text, const char *hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(u(name));
        b->setText(u(text));
        b->setToolTip(u(hint));
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    btnYenile = button("btnYenile", "Yenile", "Raporu yeniden oluştur");
    btnYazdir = button("btnYazdir", "Yazdır", "Raporu Yazdır");
    btnOnizleme = button("btnOnizleme", "Önizleme", "Önizleme");
    btnBul = button("btnBul", "Bul", "Seçili rapor içinde Ara");
    btnExport = button("btnExport", "Export", "Export");
    cbResim = new QCheckBox(u("Resim"), this);
    cbResim->setObjectName(u("cbResim"));
    row->addWidget(cbResim);
    row->addStretch(1);

    lblIpucu = new QLabel(parent);
    lblIpucu->setObjectName(u("lblIpucu"));

    if (m_printer)
        m_printer->pictures = [this] { return cbResim->isChecked(); };
    connect(btnYenile, &QToolButton::clicked, this, [this] { m_state.rebuildReport(); });
    connect(btnYazdir, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->print();
    });
    connect(btnOnizleme, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->preview();
    });
    connect(btnBul, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->find();
    });
    connect(btnExport, &QToolButton::clicked, this, [this] {
        if (m_printer)
            m_printer->exportFiles();
    });
    connect(cbResim, &QCheckBox::clicked, this, &ReportToolbar::cbResimClick);
}

void ReportToolbar::watchLinks(HtmlViewer *viewer)
{
    if (!viewer)
        return;
    connect(viewer, &HtmlViewer::linkHovered, lblIpucu,
            [this](const QString &href) { lblIpucu->setText(reportLinkHint(href)); });
}

void ReportToolbar::cbResimClick()
{
    if (m_printer && m_printer->tabs())
        m_printer->tabs()->setCurrentIndex(int(Detail));
    m_state.rebuildReport();
}

} // namespace offers
