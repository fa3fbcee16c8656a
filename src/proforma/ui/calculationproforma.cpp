/*
 * Runs the Proforma command of the calculation window. It asks for a save when needed, asks for an
 * alternative when needed, makes the register row and file, and opens the editor on them.
 */
#include "proforma/ui/calculationproforma.h"

#include "platform/dialogs.h"
#include "proforma/proformafromcalculation.h"
#include "proforma/ui/alternativechoicedialog.h"

using namespace Qt::StringLiterals;

bool proformaButtonEnabled(const pool::CalculationState &state)
{
    return state.changed() || !state.filePath().isEmpty();
}

void makeProformaFromCalculation(QWidget *window, pool::CalculationState &state,
                                 const CalculationProformaContext &context)
{
    if (!context.calculations || !context.proformas)
        return;
    // A new, unsaved calculation must be saved first. The command goes on only after Yes, with a
    // save hook that exists and succeeds.
    if (state.filePath().isEmpty() && state.changed()) {
        const Dialogs::Answer a = dialogs().askYesNoCancel(
            u"Verilerde değişiklik yaptınız. Proforma fatura oluşturmadan önce kaydetmeniz "
            "gerekiyor. Şimdi kaydetmek ister misiniz?"_s);
        if (a != Dialogs::Answer::Yes || !state.hooks().save || !state.hooks().save())
            return;
    }
    if (state.filePath().isEmpty())
        return;
    const bool changed = state.changed();
    // 0 stands for every slot when no choice is asked for.
    std::optional<int> choice = 0;
    if (proforma::needsAlternativeChoice(state))
        choice = AlternativeChoiceDialog::choose(proforma::alternativeItems(state), window);
    if (!choice)
        return;
    const proforma::MadeProforma made =
        proforma::makeProforma(state, context.tables, *choice, *context.calculations,
                               *context.proformas, context.dataFolder);
    // The flag read before makeProforma is restored, so making the proforma leaves the
    // calculation's modified state as it was, whether it succeeds or not.
    state.setChangedFlag(changed);
    if (!made.ok) {
        dialogs().showError(made.message);
        return;
    }
    if (context.openEditor)
        context.openEditor(made.path, made.number);
}
