/*
 * Adapts UpdateHost to a set of assignable functions. Each override forwards its argument to the
 * matching member, and a member left empty makes that step do nothing. The steps can therefore be
 * wired to an existing window's slots or lambdas without a subclass.
 */
#pragma once

#include "online/updatehost.h"

#include <functional>

namespace online
{

// An UpdateHost made of functions, for a window that offers the steps as its
// own members. A function left empty does nothing.
class FunctionUpdateHost final : public UpdateHost
{
public:
    // Assign these before the host is used; any step may stay unset.
    std::function<void()> closeCatalogueStep;
    std::function<void()> reopenCatalogueStep;
    std::function<void()> reloadTreeStep;
    std::function<void(bool)> setMainWindowEnabledStep;
    std::function<void(const QString &)> setInfoStep;
    std::function<void(int)> setProgressStep;
    std::function<void()> pauseSlideshowStep;
    std::function<void()> resumeSlideshowStep;
    std::function<void()> prepareForUpdateStep;

    void closeCatalogue() override { call(closeCatalogueStep); }
    void reopenCatalogue() override { call(reopenCatalogueStep); }
    void reloadTree() override { call(reloadTreeStep); }
    void setMainWindowEnabled(bool enabled) override { call(setMainWindowEnabledStep, enabled); }
    void setInfo(const QString &text) override { call(setInfoStep, text); }
    void setProgress(int percent) override { call(setProgressStep, percent); }
    void pauseSlideshow() override { call(pauseSlideshowStep); }
    void resumeSlideshow() override { call(resumeSlideshowStep); }
    void prepareForUpdate() override { call(prepareForUpdateStep); }

private:
    // Checks the function's emptiness on every call, so a step can be set, replaced or cleared at
    // any time.
    template <typename F, typename... Args>
    static void call(const F &f, Args &&...args)
    {
        if (f)
            f(std::forward<Args>(args)...);
    }
};

} // namespace online
