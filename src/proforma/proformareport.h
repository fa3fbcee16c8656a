#pragma once

// The proforma report: the HTML document the proforma editor shows, prints,
// previews and exports, built whole from the proforma, in screen mode (with
// the links the editor handles) or in print mode.

#include "offers/report.h"
#include "offers/totals.h"
#include "proforma/proformadocument.h"

#include <QString>
#include <QStringList>

namespace proforma
{

struct ProformaReportOptions {
    bool printMode = false;
    bool english = false;     // cbEng: English texts and catalogue names
    bool wordsTurkish = true; // the language of the total in words
    LocalCurrency local;
};

struct ProformaReport {
    QStringList lines;
    QString disclaimer; // drawn by the print footer too
    bool printMode = false;
    offers::PrintMargins margins; // set in print mode
    offers::Totals totals;
    double weight = 0; // kg
    double volume = 0; // m3
};

// The disclaimer under the report: English with the English form of the
// company name, Turkish with the Turkish form.
QString proformaDisclaimer(bool english, const offers::ReportEnvironment &env);

// The language of the total in words after a change of the English switch:
// the opposite of the switch.
inline bool wordsTurkishFor(bool english)
{
    return !english;
}

// Builds the report. The environment gives the data folder (pictures of the
// links, the footer logo), the catalogue (names, units, weights, pictures),
// the letterhead settings and the company names. A discount on the total at or
// above the subtotal is told once and left out.
ProformaReport buildProformaReport(const ProformaDocument &doc, const ProformaReportOptions &options,
                                   const offers::ReportEnvironment &env);

// The link targets of the report the editor reacts to.
struct ReportLink {
    enum Kind { None, EditEntry, EditLine, ShowProduct, ToggleWords, DeleteEntry, PageBreak };
    Kind kind = None;
    int index = 0;  // entry index (EditEntry, DeleteEntry, PageBreak), line number from 1 (EditLine)
    QString code;   // ShowProduct
    // The anchor the view returns to after the rebuild; empty for none.
    QString anchor() const;
    // The hint shown while the mouse is over the link.
    QString hint(bool wordsTurkish) const;
};
ReportLink parseReportLink(const QString &target);

} // namespace proforma
