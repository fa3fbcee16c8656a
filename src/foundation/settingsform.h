#pragma once

#include "foundation/settings.h"

#include <functional>

// The content of the settings dialog and its rules, apart from the window.
struct SettingsForm {
    static constexpr int TopMinimum = 10;
    static constexpr int BottomMinimum = 25;
    static constexpr int MarginMaximum = 2147483647;

    int letterheadMode = 1; // radio index: 0 logo picture, 1 letterhead paper
    QString logoFile;
    int topMargin = 25; // the amount; the box says whether it is used
    bool topUsed = true;
    int bottomMargin = 25;
    bool bottomUsed = true;

    // Index 1 shows the margins, index 0 the logo file field.
    bool marginsVisible() const { return letterheadMode == 1; }
    bool logoVisible() const { return letterheadMode == 0; }
};

// Loading: each spin field shows the absolute value of its margin (kept inside
// the field's range), each box is checked when its margin is positive.
SettingsForm settingsFormFrom(const AppSettings &s);

// The message that keeps the dialog open ("\"x\" bulunamadı."), or empty text
// when the form can be confirmed.
QString settingsFormProblem(const SettingsForm &form,
                            const std::function<bool(const QString &)> &fileExists);

// Confirmation: the marker, the trimmed logo file (cut to its capacity), the
// margins (negated when unused) and the mode go into `s`.
void applySettingsForm(const SettingsForm &form, AppSettings &s);
