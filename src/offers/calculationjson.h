#pragma once

// A calculation as JSON, field by field: the pool block, flows, shares and
// boxes, and the wizard's state as the window shows it (every slot, caption,
// button, shown control and section, the report's editing data and the line
// tables). The command line prints it; comparing two of them compares what
// two calculations show and price.

#include "offers/offerfile.h"
#include "poolcalc/calculationstate.h"

#include <QJsonArray>
#include <QJsonObject>

namespace offers
{

// The pool block as the command line prints it: every field by its name.
QJsonObject geometryJson(const pool::PoolGeometry &g);
QJsonObject parametersJson(const pool::PoolParameters &p);

// Every slot in slot order; every product caption label by name as the
// window shows it; every button's enabled state; whether each box, list and
// named control is shown; the 35 sections shown and done.
QJsonArray equipmentJson(const pool::CalculationState &calc);
QJsonObject captionsJson(const pool::CalculationState &calc);
QJsonObject enabledJson(const pool::CalculationState &calc);
QJsonObject visibleJson(const pool::CalculationState &calc);
QJsonArray sectionsVisibleJson(const pool::CalculationState &calc);
QJsonArray sectionsDoneJson(const pool::CalculationState &calc);
// What the report's editing changes: pricing of pipe runs and drain, the
// heading list, free texts, lists, disinfection kinds, tab strips, the
// changed flag and the mechanical and electrical lines of `tables`.
void insertEditorJson(QJsonObject &out, const pool::CalculationState &calc,
                      const OfferLineTables &tables);

// The whole object: pool block, flows, shares and boxes; with `wizard` the
// wizard's state and the editing data too.
QJsonObject calculationJson(const pool::CalculationState &calc, bool wizard,
                            const OfferLineTables &tables = OfferLineTables::program());

} // namespace offers
