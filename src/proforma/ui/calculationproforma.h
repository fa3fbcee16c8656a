#pragma once

// "Proforma" of the pool calculation window: the save question, the choice of
// the disinfection alternative, the new proforma (register row and file) and
// the proforma editor opened on it.

#include "offers/offerfile.h"
#include "poolcalc/calculationstate.h"

#include <QString>

#include <functional>

class QWidget;
class StoreTable;

struct CalculationProformaContext {
    StoreTable *calculations = nullptr; // HESAP
    StoreTable *proformas = nullptr;    // PROFORMA
    QString dataFolder;
    offers::OfferLineTables tables = offers::OfferLineTables::program();
    // Opens the proforma editor on a new file, marked modified (modal).
    std::function<void(const QString &path, int number)> openEditor;
};

// Whether the calculation window's "Proforma" button is enabled: the
// calculation was saved, loaded or changed.
bool proformaButtonEnabled(const pool::CalculationState &state);

// Runs the whole command for the calculation shown in `window`.
void makeProformaFromCalculation(QWidget *window, pool::CalculationState &state,
                                 const CalculationProformaContext &context);
