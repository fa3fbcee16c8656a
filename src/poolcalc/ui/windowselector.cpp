/*
 * Builds the selector window for a request's kind, fills it from the request and runs it modally.
 * It returns the chosen request row, or nothing when the request has no rows or the dialog is not
 * accepted.
 */
#include "poolcalc/ui/windowselector.h"

#include "poolcalc/ui/filterselectorwindow.h"
#include "poolcalc/ui/generalselectorwindow.h"
#include "poolcalc/ui/heaterselectorwindow.h"
#include "poolcalc/ui/pumpselectorwindow.h"

#include <QApplication>

std::unique_ptr<pool::SelectorWindow> WindowSelector::createWindow(const Request &request,
                                                               QWidget *parent)
{
    std::unique_ptr<pool::SelectorWindow> window;
    switch (request.kind) {
    case Selector::Kind::Pump:
        window = std::make_unique<pool::PumpSelectorWindow>(parent);
        break;
    case Selector::Kind::Filter:
        window = std::make_unique<pool::FilterSelectorWindow>(parent);
        break;
    case Selector::Kind::Heater:
        window = std::make_unique<pool::HeaterSelectorWindow>(parent);
        break;
    case Selector::Kind::General:
        window = std::make_unique<pool::GeneralSelectorWindow>(parent);
        break;
    }
    // The window comes back filled and sorted but not shown.
    window->setRequest(request);
    return window;
}

std::optional<int> WindowSelector::choose(const Request &request)
{
    if (request.rows.isEmpty())
        return std::nullopt;
    // The parent is the active modal widget, else the active window, else the stored parent.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = m_parent;
    std::unique_ptr<pool::SelectorWindow> window = createWindow(request, parent);
    if (window->exec() != QDialog::Accepted)
        return std::nullopt;
    return window->chosenRow();
}
