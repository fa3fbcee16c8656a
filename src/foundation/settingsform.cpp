/*
 * Moves values between the stored settings record and the settings dialog's form. settingsFormFrom
 * fills the form, settingsFormProblem checks it before confirmation, and applySettingsForm writes
 * it back. In the record, a margin's sign says whether it is used; the form keeps the amount and
 * the flag apart.
 */
#include "foundation/settingsform.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Widened to 64 bits so that negating the lowest qint32 cannot overflow. The amount is then
// clamped to [minimum, MarginMaximum], so a stored -5 with minimum 10 shows as 10.
int spinValue(qint32 stored, int minimum)
{
    const qint64 amount = stored < 0 ? -qint64(stored) : qint64(stored);
    return int(std::clamp<qint64>(amount, minimum, SettingsForm::MarginMaximum));
}

} // namespace

SettingsForm settingsFormFrom(const AppSettings &s)
{
    SettingsForm f;
    // A mode other than the two the dialog offers is shown as letterhead
    // paper, the default.
    f.letterheadMode = s.letterheadMode == 0 ? 0 : 1;
    f.logoFile = s.logoFile;
    f.topMargin = spinValue(s.topMarginMm, SettingsForm::TopMinimum);
    f.topUsed = s.topMarginMm > 0;
    f.bottomMargin = spinValue(s.bottomMarginMm, SettingsForm::BottomMinimum);
    f.bottomUsed = s.bottomMarginMm > 0;
    return f;
}

QString settingsFormProblem(const SettingsForm &form,
                            const std::function<bool(const QString &)> &fileExists)
{
    // Only the logo picture mode needs the file, and an empty name passes as well.
    if (form.letterheadMode != 0)
        return {};
    const QString file = form.logoFile.trimmed();
    if (file.isEmpty() || fileExists(file))
        return {};
    return u"\"%1\" bulunamadı."_s.arg(file);
}

void applySettingsForm(const SettingsForm &form, AppSettings &s)
{
    s.marker = AppSettings::ConfirmedMarker;
    // Trimmed before being cut, so surrounding spaces do not use up capacity.
    s.logoFile = form.logoFile.trimmed().left(AppSettings::LogoFileCapacity);
    // An unused margin is stored negated, so 30 unchecked becomes -30. An amount of 0 reads back
    // as unused, since only a value above zero counts as used.
    s.topMarginMm = form.topUsed ? form.topMargin : -form.topMargin;
    s.bottomMarginMm = form.bottomUsed ? form.bottomMargin : -form.bottomMargin;
    s.letterheadMode = form.letterheadMode;
}
