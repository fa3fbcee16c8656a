#pragma once

#include <QString>
#include <QStringList>

#include <array>

class MemoryTable;
namespace catalogue
{
class CatalogueSource;
}
namespace pool
{
class CalculationState;
}

// The offer report of a pool calculation: five HTML documents (summary,
// detail, texts, pool card, pipe table) built whole from the calculation
// state, in screen mode (for the viewers, with links and markers) or in print
// mode (for printing, preview and export).
namespace offers
{

// What a build reads besides the calculation.
struct ReportEnvironment {
    QString dataFolder; // ends in "/"; link pictures and the footer logo live here
    // The catalogue for group names, product names and pictures; without one
    // every product text and group name is empty.
    catalogue::CatalogueSource *catalogue = nullptr;
    const MemoryTable *mechanical = nullptr; // TBMEKANIK
    const MemoryTable *electrical = nullptr; // TBELK
    // The letterhead of the settings record.
    QString logoFile;
    int letterheadMode = 1; // 0 logo picture on top
    int topMarginMm = 25;
    int bottomMarginMm = 25;
    QString companyName;         // the manufacturer's name in the disclaimer
    QString companyNameEnglish;  // its English form (English documents)
    int printerResolution = 300; // dots per inch of the printer (300 when none)
    int pageWidth = 2480;        // printable page width in printer dots
    int screenResolution = 96;   // pixels per inch of the screen
};

// The one environment every window and the command line build with: the
// catalogue, the data folder with the letterhead and margins of its settings
// record, the installation settings and the program's line tables. Without a
// folder it is the running program's data folder and loaded settings record;
// with one, that folder's record is read.
ReportEnvironment programReportEnvironment(catalogue::CatalogueSource *catalogue,
                                           const QString &dataFolder = QString());

// Print margins of the five documents, in centimetres.
struct PrintMargins {
    double left = 2.0;
    double right = 1.5;
    double top = 2.0;
    double bottom = 2.0;
    bool operator==(const PrintMargins &) const = default;
};

// The documents of one build, as lists of HTML lines.
struct ReportDocuments {
    QStringList summary;     // "Teklif İcmali", exported as "_icmal.html"
    QStringList detail;      // "Teklif Detay", "_detay.html"
    QStringList texts;       // "Diğer", "_taahhut.html"
    QStringList card;        // "Havuz Kartı", "_kart.html"
    QStringList pipes;       // "Boru Çapları", "_boru.html"
    bool pipesShown = false; // the pipe tab is visible
    QString disclaimer;      // drawn by the print footer
    bool printMode = false;
    PrintMargins margins; // set in print mode
};

// The documents in tab order with their export suffixes.
enum ReportDocument { Summary = 0, Detail, Texts, Card, Pipes };
const QStringList &reportDocumentSuffixes(); // "_icmal.html", "_detay.html", ...
const QStringList &reportTabCaptions();      // "Teklif İcmali", "Teklif Detay", ...
const QStringList &documentLines(const ReportDocuments &docs, ReportDocument which);

// Builds the five documents. Updates the heading list of the calculation
// (new headings appended, headings this build does not show removed). A
// discount on the total at or above the subtotal is told once.
ReportDocuments buildReport(pool::CalculationState &state, const ReportEnvironment &env,
                            bool printMode, bool pictures = false);

// The disinfection alternatives of a calculation: five strings of option
// digits ("1", "21", ...), empty for an alternative that does not exist.
std::array<QString, 5> disinfectionAlternatives(const pool::CalculationState &state);
// The display name of an alternative: its options' names joined by " + ".
QString alternativeName(const pool::CalculationState &state, const QString &options);

// A heading of "secim.ini" (BASLIK_FILTRE, ...) with its default.
QString reportHeading(const pool::CalculationState &state, const QString &key);

// The disclaimer text under every document.
QString disclaimerText(const QString &companyName);

} // namespace offers
