#pragma once

#include "offers/ui/offerpdfcommands.h"
#include "offers/ui/reportprinter.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;
class HtmlViewer;
namespace pool
{
class CalculationState;
}

namespace offers
{

// The strip above the report: rebuild, print, preview, find, export and the
// "Resim" box, and the hint line under the report that names what a click on
// the link under the mouse does.
class ReportToolbar : public QWidget
{
    Q_OBJECT
public:
    ReportToolbar(ReportPrinter *printer, pool::CalculationState &state, QWidget *parent = nullptr);

    QToolButton *refreshButton;
    QToolButton *printButton;
    QToolButton *previewButton;
    QToolButton *findButton;
    QToolButton *exportButton;
    QToolButton *priceChangeButton; // "Fiyatları Arttır/Azalt"
    QToolButton *pipePricesButton;  // "Boru Fiyatları"
    QToolButton *pdfButton;         // "PDF olarak kaydet"
    QToolButton *mailButton;        // "E-posta ile gönder"
    QCheckBox *picturesBox;
    // The hint line; the caller places it under the report.
    QLabel *hintLabel;
    // What the PDF and mail buttons do.
    OfferPdfCommands *pdfCommands;

    // Shows the hint of the detail viewer's links.
    void watchLinks(HtmlViewer *viewer);
    // Brings the detail tab to the front and rebuilds, with or without pictures.
    void picturesClicked();
    // Raises or lowers the prices of the calculation and its line tables.
    void priceChangeClicked();

private:
    ReportPrinter *m_printer;
    pool::CalculationState &m_state;
};

} // namespace offers
