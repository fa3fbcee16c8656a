#pragma once

#include "catalogue/printlayout.h"
#include "offers/report.h"
#include "widgets/printservice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class HtmlViewer;
class PreviewWindow;
namespace pool
{
class CalculationState;
}

// Printing, preview, find and export of the offer report, and the report
// pane's link hints.
namespace offers
{

// What every printed page of an offer document carries besides the document.
struct ReportPageFurniture {
    QString headerPicture; // the letterhead logo; empty when none is printed
    QString footerPicture; // the manufacturer's logo under the footer rule; empty when missing
    QString disclaimer;
    int screenDpi = 96; // pictures are printed at the size they have on the screen
};
ReportPageFurniture reportPageFurniture(const ReportEnvironment &env, const QString &disclaimer);

// The page header: the letterhead logo at the left margin, 1 cm below the top edge.
void paintReportHeader(QPainter &painter, const PageFrame &frame,
                       const ReportPageFurniture &furniture);
// The page footer: a black rule between the margins, the manufacturer's logo
// centred 5 pixels below it, the disclaimer centred and wrapped between the
// margins under the logo, and the page number at the right margin 1 cm above
// the bottom of the sheet.
void paintReportFooter(QPainter &painter, const PageFrame &frame,
                       const ReportPageFurniture &furniture);

// One print-mode document ready for the printing service: its lines, the
// report's margins and the header and footer above.
PrintDocument reportPrintDocument(const ReportDocuments &docs, ReportDocument which,
                                  const ReportEnvironment &env);
// Margins of the printing service from the report's margins.
printlayout::Margins toPrintMargins(const PrintMargins &margins);

// Gives every viewer the report's margins, header and footer, so that the
// viewers' own "Yazdır..." prints the same page furniture.
void applyPrintSettings(const QList<HtmlViewer *> &viewers, const ReportDocuments &docs,
                        const ReportEnvironment &env);

// Builds the report in print mode and prints the pages of `range` of one
// document onto the device. Returns the number of pages printed; an empty
// range builds and prints nothing.
int printReportDocument(pool::CalculationState &state, const ReportEnvironment &env,
                        ReportDocument which, bool pictures, printlayout::PageRange range,
                        QPagedPaintDevice &device);

// The hint shown under the report while the mouse is over a link of the
// detail document (empty for no link).
QString reportLinkHint(const QString &href);
// The anchor the rebuilt report scrolls back to after a click on `href`
// (without "#"); empty when the clicked place does not come back.
QString reportLinkAnchor(const QString &href);

// After the report was rebuilt for a click on `href`, shows the clicked place
// again (nothing for a link whose place does not come back).
void showClickedPlace(HtmlViewer *viewer, const QString &href);

// The report toolbar's commands on the tabs of the calculation window.
class ReportPrinter : public QObject
{
    Q_OBJECT
public:
    using EnvironmentSource = std::function<ReportEnvironment()>;

    // `viewers` are in tab order (summary, detail, texts, card, pipes).
    ReportPrinter(pool::CalculationState &state, QTabWidget *tabs, QList<HtmlViewer *> viewers,
                  EnvironmentSource environment, QWidget *window);

    // Whether product pictures are printed (the report's "Resim" box).
    std::function<bool()> pictures;
    // Print to a PDF file even when printers exist (tests, machines whose
    // printers cannot be asked).
    bool forcePdf = false;

    QTabWidget *tabs() const { return m_tabs; }
    ReportDocument activeDocument() const;
    HtmlViewer *activeViewer() const;

    // "Raporu Yazdır": the print dialog with pages 1 to 1 (at most 9999); the
    // chosen range, or every page, of the active document is printed in
    // print mode, then the report is rebuilt for the screen. Without a printer
    // the pages go to a PDF file the user names. Returns the pages printed.
    int print();
    // "Önizleme": the active document in print mode in the print preview.
    PreviewWindow *preview();
    // "Seçili rapor içinde Ara": the find window on the active tab's viewer.
    void find();
    // "Export": the five documents as HTML files beside the offer file.
    bool exportFiles();

    // The report environment of a print at `printerDpi` on a page
    // `pageWidthDots` wide (0: the environment's own width).
    ReportEnvironment environment(int printerDpi, int pageWidthDots) const;

private:
    bool usePdf() const;

    pool::CalculationState &m_state;
    QPointer<QTabWidget> m_tabs;
    QList<HtmlViewer *> m_viewers;
    EnvironmentSource m_environment;
    QPointer<QWidget> m_window;
};

} // namespace offers
