#pragma once

#include "offers/report.h"
#include "poolcalc/calculationstate.h"

#include <QString>
#include <QStringList>

#include <array>

namespace pool
{
class CalculationState;
}

// The side documents of the offer report (pool card, texts document, pipe
// table), the offer texts they draw on, print margins and export.
namespace offers
{

// Offer text `Memo`n of a calculation (1 customer address, 2 pool address,
// 3 preface, 4 closing text, 5 commitment, 6 payment terms, 7 guarantee,
// 8 commitment heading). A text loaded from an offer file wins over the one
// read from "datatxt" when the window was created.
QString offerText(const pool::CalculationState &state, int memo);
// Stores offer text `Memo`n (both places, so that either reader sees it).
void setOfferText(pool::CalculationState &state, int memo, const QString &text);
void setOfferText(pool::CalculationState::Record &record, int memo, const QString &text);
// The default file of an offer text in the "datatxt" folder ("on_aciklama.txt",
// ...), empty for the addresses.
QString offerTextFileName(int memo);
// Reads the six offer texts from "../datatxt/" beside the data folder (a
// missing file leaves its text empty).
void loadOfferTexts(pool::CalculationState &state, const QString &dataFolder);

// The offer date as "dd.mm.yyyy".
QString offerDateText(const pool::CalculationState &state);

// One pipe run (1..8) as the documents show it.
struct PipeRun {
    QString caption; // with "Çocuk Havuzu " / "Masaj Havuzu " for runs 5..8
    double diameter = 0;
    double length = 0;
    double price = 0; // per metre, as typed on the pipe step
    int lines = 0;
};
PipeRun pipeRun(const pool::CalculationState &state, int run);
// Text of a run on the pool card: "Ø 90 (2 hat), 12,5 m".
QString pipeRunText(const PipeRun &run);

// The pool card up to its alternatives (the table stays open).
void appendPoolCard(const pool::CalculationState &state, QStringList &card);
// The disinfection alternatives at the end of the card.
void appendCardAlternatives(const pool::CalculationState &state,
                            const std::array<QString, 5> &alternatives, QStringList &card);
// The commitment, payment terms and guarantee.
void appendTextsDocument(const pool::CalculationState &state, QStringList &texts);
// The pipe diameter table and the vertical overflow drains.
void appendPipeDocument(const pool::CalculationState &state, QStringList &pipes);

// Print margins of the documents from the letterhead settings and the
// heights of the logo pictures.
PrintMargins printMargins(const ReportEnvironment &env);

// The five export files of an offer file ("x.hvz" -> "x_icmal.html", ...) in
// the order they are written: summary, texts, card, pipes, detail.
QStringList exportFileNames(const QString &offerFile);
// Writes the documents in Windows-1254, each atomically. On failure returns
// false with the system's error text.
bool writeExportFiles(const ReportDocuments &docs, const QString &offerFile,
                      QString *error = nullptr);
// "Lütfen öncelikle Kaydet düğmesini ...": what Export and the PDF commands
// say to a calculation that was never saved.
QString exportSaveFirstMessage();
// "Export": refuses a calculation that was never saved; otherwise builds in
// print mode, writes the five files and tells the user; the report is rebuilt
// for the screen afterwards either way. Returns whether the files were written.
bool exportReport(pool::CalculationState &state, const ReportEnvironment &env,
                  bool pictures = false);

} // namespace offers
