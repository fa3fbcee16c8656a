/*
 * Turns a calculation into one PDF file. writeOfferPdf fixes the environment to a margin-free A4
 * page at 300 dpi, builds the report in print mode, keeps the chosen documents in binding order
 * through offerPdfDocuments and hands them to writePdfBook with the title and author.
 * pdfDocumentOrder is the one list that fixes the binding order of the documents.
 */
#include "offers/ui/offerpdf.h"

#include "offers/ui/reportprinter.h"
#include "poolcalc/calculationstate.h"

#include <QPageLayout>
#include <QPageSize>

using namespace Qt::StringLiterals;

namespace offers
{

const QList<ReportDocument> &pdfDocumentOrder()
{
    static const QList<ReportDocument> order{Summary, Detail, Card, Texts, Pipes};
    return order;
}

QList<ReportDocument> defaultPdfDocuments()
{
    return {Summary, Detail};
}

QList<PrintDocument> offerPdfDocuments(const ReportDocuments &docs,
                                       const QList<ReportDocument> &chosen,
                                       const ReportEnvironment &env)
{
    QList<PrintDocument> out;
    for (const ReportDocument which : pdfDocumentOrder()) {
        // The loop walks the binding order, so the order of `chosen` does not matter and a
        // duplicate in it adds nothing; a ticked pipe table is still dropped when the build did
        // not show it.
        if (!chosen.contains(which) || (which == Pipes && !docs.pipesShown))
            continue;
        out.append(reportPrintDocument(docs, which, env));
    }
    return out;
}

QString offerPdfTitle(const pool::CalculationState &state)
{
    const QString customer = state.customer().name.simplified();
    // simplified() trims and collapses inner whitespace, so a name of only spaces gives the bare
    // title.
    return customer.isEmpty() ? u"Havuz Teklifi"_s : u"Havuz Teklifi - "_s + customer;
}

bool writeOfferPdf(pool::CalculationState &state, ReportEnvironment env,
                   const QList<ReportDocument> &chosen, bool pictures, const QString &path,
                   const QString &author, QString *error)
{
    const int dpi = 300;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    env.printerResolution = dpi;
    // The page width is the full A4 width in pixels at 300 dpi (about 2480 for 210 mm), so the
    // report is laid out for the paper rather than the screen.
    env.pageWidth = a4.fullRectPixels(dpi).width();
    const ReportDocuments docs = buildReport(state, env, true, pictures);
    return writePdfBook(path, offerPdfDocuments(docs, chosen, env),
                        {offerPdfTitle(state), author}, error);
}

} // namespace offers
