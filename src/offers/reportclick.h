#pragma once

// A click on a link of the offer report: the report is also the offer's
// editor. A product code opens its catalogue page, a price opens the line
// dialog, an icon deletes a line or sets a page break.

#include "offers/lineedit.h"

#include <QString>

#include <optional>

namespace pool
{
class CalculationState;
}

namespace offers
{

using Qt::Literals::StringLiterals::operator""_s;

// What a link target of the report asks for.
struct ReportTarget {
    enum Kind {
        Unknown,
        ProductPage,      // "U" + product code
        EquipmentLine,    // "N"/"X" + index; "N-" + index: the spare pump of that line
        PipeRunLine,      // "B1" .. "B8"
        DrainLine,        // "D"
        MechanicalLine,   // "M" + n (counted from 1)
        ElectricalLine,   // "E" + n
        HeadingPageBreak, // "P" + heading index
        LinePageBreak,    // -(index + 1)
        DeleteLine,       // index
    };
    Kind kind = Unknown;
    QString code;    // the product code of a product page
    int number = -1; // equipment index, run 1..8, table line 1.., heading index
    bool sparePump = false;
    bool quantityEditable = false; // an "X" line: quantity and unit can change
    bool operator==(const ReportTarget &) const = default;
};
ReportTarget parseReportTarget(const QString &target);

// The line dialog as a click opens it: title, captions, which fields are
// locked, and the values it starts with (the price in the report currency).
struct LineEditRequest {
    QString title;
    QString priceCaption;
    QString quantityCaption = u"Miktar"_s;
    bool lineDiscounts = false; // "Kalemlere Uygula"
    bool quantityLocked = false;
    bool unitLocked = false;
    LineEditValues values;
};
// The request of an equipment line, pipe run or drain target; none for any
// other target or one that names nothing in the calculation.
std::optional<LineEditRequest> lineEditRequest(const pool::CalculationState &state,
                                               const ReportTarget &target);
// Writes the accepted values back: see the click rules in the source. Values
// below zero are refused with their message and change nothing. Returns
// whether the calculation was changed.
bool applyLineEdit(pool::CalculationState &state, const ReportTarget &target,
                   const LineEditValues &values);

// Inverts the page break of a heading or a line. Returns false when the
// target names none.
bool togglePageBreak(pool::CalculationState &state, const ReportTarget &target);

// What answers a click needs from the user and the windows around the report.
class ReportClickHandler
{
public:
    virtual ~ReportClickHandler() = default;
    // Shows the line dialog; the accepted values, or none when cancelled.
    virtual std::optional<LineEditValues> editLine(const LineEditRequest &request) = 0;
    // Shows the catalogue page of a product.
    virtual void showProductPage(const QString &code) = 0;
    // Opens the mechanical (or electrical) line dialog on line `row`
    // (0-based) of its table; returns whether the line was changed.
    virtual bool editTableLine(bool electrical, int row) = 0;
};

struct ReportClickResult {
    bool handled = false; // every target but a product page
    bool rebuild = false; // something changed: the report was rebuilt
    QString anchor;       // where the view goes back to, empty for none
};

// Handles a click on `target` with report builds held back; one build runs at
// the end when something changed. A deletion asks its question through the
// platform dialogs.
ReportClickResult handleReportClick(pool::CalculationState &state, const QString &target,
                                    ReportClickHandler &handler);

} // namespace offers
