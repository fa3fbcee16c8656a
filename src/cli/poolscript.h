#pragma once

#include "poolcalc/calculationstate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The scripted wizard of "orvak-cli pool": the actions of the input's
// `actions` array carried out in order on a calculation as a user would in
// the window, and the wizard's state as JSON.

// An action that cannot be carried out: the message names what was wrong.
struct PoolScriptError {
    QString message;
};

// Runs the actions ("button", "box", "list", "tab", "save", and the report's
// "click", "raise", "export" and "import"). Messages the program shows go to standard error, one per
// line; questions are answered Yes unless the action says "answer": "no" or
// "cancel". `dataFolder` (may be empty) is where "save" keeps its register
// row. Throws PoolScriptError.
void runPoolActions(pool::CalculationState &calc, const QJsonArray &actions,
                    const QString &dataFolder);
