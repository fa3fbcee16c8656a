#pragma once

#include "poolcalc/ui/poolcalculationwindow.h"
#include "poolcalc/ui/poolparametersdialog.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// "Havuz Hesapları" from start to end: a new calculation (the parameters
// dialog, a new row of the register of saved calculations with its header
// dialog, the calculation window) or a saved one (its file in the window),
// and the window's "Yükle", which replaces the calculation shown with
// another saved one as often as the user asks. Windows are shown modally.
class CalculationSession
{
public:
    using StatusText = std::function<void(const QString &)>;

    // What the session hands the windows it makes.
    struct Services {
        // The register of saved calculations; empty disables "Yükle".
        SavedCalculationChooser chooseSaved;
        CalculationWindowServices window;
    };
    // The program's services: the register window of saved calculations.
    static Services programServices();

    // `status` shows the loading text in the main window's status bar (may
    // be empty).
    explicit CalculationSession(QWidget *mainWindow, StatusText status = {},
                                Services services = programServices());

    // A new calculation, or a saved one chosen in the parameters dialog.
    void startNew();
    // Opens a checked calculation file of the current register row, or of
    // the row `registerNumber` (0: a file that belongs to no row).
    void open(const QString &path, std::optional<int> registerNumber = std::nullopt);
    // Chooses a saved calculation in the register and opens it; false when
    // nothing was opened.
    bool openFromRegister();

private:
    // After the window closed with `windowResult`: the next file to open
    // when the user asked to load another one and chose it.
    std::optional<QString> nextFile(int windowResult);

    QWidget *m_mainWindow;
    StatusText m_status;
    Services m_services;
};
