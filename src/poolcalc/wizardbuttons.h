#pragma once

#include "poolcalc/calculationstate.h"

#include <QList>
#include <QString>

#include <functional>

// Every product and command button of the wizard by name: the slot it
// serves (which may follow a tab or the overflow arrangement), its caption
// as the window shows it, whether it is enabled and reachable, and pressing
// it. The window maps its buttons to slots; the command line presses them by
// name.
namespace pool
{

struct WizardButton {
    enum Command { SelectSlot, ChangeOverflow, ToggleConstruction, FlowScheme };
    QString name;
    Command command = SelectSlot;
    int section = 0;
    // The slot of a selection button (-1 for a command).
    std::function<int(const CalculationState &)> slot;
    // The caption when the state names none of its own.
    QString caption;
    // The state's caption entry that overrides `caption`, if any.
    QString captionKey;
    // A control of the state that must be shown for the button to be, if any.
    QString visibleKey;
    int tag = 0; // flow schemes: 1 to 3
};

// Every button, in the order of the wizard's sections.
const QList<WizardButton> &wizardButtons();
// The button of a name (without case), of its caption, or of the window's
// row name "btnSlot" + slot; none for an unknown name.
const WizardButton *findWizardButton(const CalculationState &state, const QString &name);

QString wizardButtonCaption(const CalculationState &state, const WizardButton &button);
// Enabled as the window shows it.
bool wizardButtonEnabled(const CalculationState &state, const WizardButton &button);
// Shown: its section and its row are visible.
bool wizardButtonVisible(const CalculationState &state, const WizardButton &button);

// Presses the button: a selection runs the slot's selection, the commands
// their change. A hidden or disabled button does nothing. A flow scheme is
// shown by `showFlowScheme` (tag, caption) when given. Returns whether the
// button could be pressed.
bool pressWizardButton(CalculationState &state, const WizardButton &button,
                       const std::function<void(int, const QString &)> &showFlowScheme = {});

// The picture of flow scheme `tag` (1..3) beside the data folder:
// "../DATARSM/AKIS" + tag + ".jpg", in the case the file system has it.
QString flowSchemePicture(const QString &dataFolder, int tag);

} // namespace pool
