/*
 * Turns a ProformaReport into a PrintDocument with the offer's page header, footer and margins,
 * and writes it out as a one-document PDF book titled after the customer.
 */
#include "proforma/ui/proformapdf.h"

#include "offers/sidedocs.h"
#include "offers/ui/reportprinter.h"
#include "widgets/pdfbook.h"

using namespace Qt::StringLiterals;

namespace proforma
{

PrintDocument proformaPrintDocument(const ProformaReport &r, const offers::ReportEnvironment &env)
{
    PrintDocument pd;
    pd.lines = r.lines;
    // A print-mode report brings its own margins; any other report uses the environment's print
    // margins.
    pd.margins = offers::toPrintMargins(r.printMode ? r.margins : offers::printMargins(env));
    // The header and footer data is computed once and copied into both painters, so every page
    // paints from the same values.
    const offers::ReportPageFurniture f = offers::reportPageFurniture(env, r.disclaimer);
    pd.header = [f](QPainter &p, const PageFrame &fr) { offers::paintReportHeader(p, fr, f); };
    pd.footer = [f](QPainter &p, const PageFrame &fr) { offers::paintReportFooter(p, fr, f); };
    pd.title = u"Proforma"_s;
    return pd;
}

QString proformaPdfTitle(const ProformaDocument &doc)
{
    const QString customer = doc.customer.simplified();
    // simplified() trims the name and collapses inner whitespace, so "  A   B " gives "Proforma -
    // A B". A blank name gives just "Proforma".
    return customer.isEmpty() ? u"Proforma"_s : u"Proforma - "_s + customer;
}

bool writeProformaPdf(const ProformaReport &report, const ProformaDocument &doc,
                      const offers::ReportEnvironment &env, const QString &path,
                      const QString &author, QString *error)
{
    // The book holds exactly one document; the title and author go into the PDF's metadata.
    return writePdfBook(path, {proformaPrintDocument(report, env)},
                        {proformaPdfTitle(doc), author}, error);
}

} // namespace proforma
