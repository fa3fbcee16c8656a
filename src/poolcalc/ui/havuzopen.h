#pragma once

#include <functional>

class QString;
class QWidget;

// "Havuz Hesapları" of the main window: the pool parameters dialog, then for a
// new calculation a new register row with its header dialog, then the
// calculation window, shown modally. `status` shows texts in the main
// window's status bar (may be empty).
void openCalculation(QWidget *mainWindow, const std::function<void(const QString &)> &status = {});
