#pragma once

#include "platform/dialogs.h"
#include "poolcalc/ui/selectorwindow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// The program's selector: shows the window of the request's kind modally over
// the active window (the parent when none is active).
class WindowSelector final : public Selector
{
public:
    explicit WindowSelector(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    std::optional<int> choose(const Request &request) override;

    // The window for a request, filled and placed, not yet shown.
    static std::unique_ptr<pool::SelectorWindow> createWindow(const Request &request,
                                                              QWidget *parent);

private:
    QPointer<QWidget> m_parent;
};
