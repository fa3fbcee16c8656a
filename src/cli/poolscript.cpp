#include "cli/poolscript.h"

#include "cli/command.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "platform/noinputdialogs.h"
#include "poolcalc/layoutchange.h"
#include "poolcalc/wizardbuttons.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using namespace pool;

namespace
{

// One line of standard error per message.
QString oneLine(const QString &text)
{
    QStringList parts;
    for (const QString &line : text.split(QRegularExpression(u"[\r\n]+"_s))) {
        if (!line.trimmed().isEmpty())
            parts << line.trimmed();
    }
    return parts.join(u' ');
}

// The answers of one action: questions and selector windows.
struct ActionAnswers {
    Dialogs::Answer answer = Dialogs::Answer::Yes;
    bool hasChoice = false; // "choose" given
    QJsonValue choice;      // code, null (cancel)
    QString error;          // set when a choice named nothing there was
};

class ScriptDialogs final : public NoInputDialogs
{
public:
    ActionAnswers *answers = nullptr;
    void showInfo(const QString &text) override { cliError(oneLine(text)); }
    void showError(const QString &text) override { cliError(oneLine(text)); }
    bool askYesNo(const QString &text) override
    {
        cliError(oneLine(text));
        return answers && answers->answer == Dialogs::Answer::Yes;
    }
    Answer askYesNoCancel(const QString &text) override
    {
        cliError(oneLine(text));
        return answers ? answers->answer : Answer::Yes;
    }
};

class ScriptSelector final : public Selector
{
public:
    ActionAnswers *answers = nullptr;
    std::optional<int> choose(const Request &request) override
    {
        if (!answers || !answers->hasChoice)
            return request.rows.isEmpty() ? std::nullopt : std::optional<int>(0);
        if (answers->choice.isNull())
            return std::nullopt;
        const QString code = answers->choice.isDouble()
                                 ? QString::number(answers->choice.toDouble())
                                 : answers->choice.toString();
        const qsizetype row = request.codes.indexOf(code);
        if (row < 0) {
            answers->error = u"\""_s + code + u"\" kodlu ürün \""_s + request.caption +
                             u"\" listesinde yok."_s;
            return std::nullopt;
        }
        return int(row);
    }
};

// The arrangement a "choose" of the overflow change names: its index, its
// text or the start of it; -1 for none.
int arrangementOf(const QJsonValue &v)
{
    const QStringList &texts = overflowArrangementTexts();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == std::floor(d) && d >= 0 && d < texts.size() ? int(d) : -1;
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return -1;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).startsWith(s, Qt::CaseInsensitive))
            return i;
    }
    bool ok = false;
    const int i = s.toInt(&ok);
    return ok && i >= 0 && i < texts.size() ? i : -1;
}

int tabCount(const QString &strip)
{
    if (strip == TabName::kuvars)
        return 3;
    if (strip == TabName::vana)
        return role::kOtherValves;
    return role::kGroupSize;
}

bool saveCalculation(CalculationState &calc, const QString &dataFolder, const QString &path)
{
    if (!dataFolder.isEmpty()) {
        offers::OfferSaveContext context;
        context.hesap = catalogueStore().TBHESAP;
        context.dataFolder = QDir(dataFolder).absolutePath() + u'/';
        if (!offers::saveOfferFile(calc, context))
            return false;
    }
    if (path.isEmpty())
        return true;
    const QByteArray bytes = offers::offerFileBytes(calc, offers::OfferLineTables::program());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PoolScriptError{u"\""_s + QDir::toNativeSeparators(path) + u"\" yazılamadı: "_s +
                              reason};
    }
    if (dataFolder.isEmpty())
        calc.markChanged(false);
    return true;
}

QString where(int index)
{
    return u"actions["_s + QString::number(index) + u"]"_s;
}

} // namespace

void runPoolActions(CalculationState &calc, const QJsonArray &actions, const QString &dataFolder)
{
    ScriptDialogs dialogs;
    ScriptSelector selector;
    Dialogs *previousDialogs = &::dialogs();
    Selector *previousSelector = &::selector();
    setDialogs(&dialogs);
    setSelector(&selector);
    struct Restore {
        Dialogs *d;
        Selector *s;
        ~Restore()
        {
            setDialogs(d);
            setSelector(s);
        }
    } restore{previousDialogs, previousSelector};

    ActionAnswers answers;
    dialogs.answers = &answers;
    selector.answers = &answers;
    CalculationHooks hooks = calc.hooks();
    hooks.chooseOverflowSystem = [&answers](int current) -> std::optional<int> {
        if (!answers.hasChoice)
            return current;
        if (answers.choice.isNull())
            return std::nullopt;
        const int i = arrangementOf(answers.choice);
        if (i < 0) {
            answers.error = u"Bilinmeyen taşma sistemi \""_s +
                            (answers.choice.isDouble() ? QString::number(answers.choice.toDouble())
                                                       : answers.choice.toString()) +
                            u"\"."_s;
            return std::nullopt;
        }
        return i;
    };
    // "Kaydet" needs the register of a data folder.
    if (!dataFolder.isEmpty())
        hooks.save = [&calc, dataFolder] { return saveCalculation(calc, dataFolder, QString()); };
    calc.setHooks(hooks);

    for (int i = 0; i < actions.size(); ++i) {
        if (!actions.at(i).isObject())
            throw PoolScriptError{where(i) + u" bir nesne olmalı."_s};
        const QJsonObject a = actions.at(i).toObject();
        answers = ActionAnswers{};
        if (a.contains(u"answer"_s)) {
            const QString answer = a.value(u"answer"_s).toString();
            if (answer == u"no"_s)
                answers.answer = Dialogs::Answer::No;
            else if (answer == u"cancel"_s)
                answers.answer = Dialogs::Answer::Cancel;
            else if (answer != u"yes"_s)
                throw PoolScriptError{where(i) + u".answer \"yes\", \"no\" ya da \"cancel\" olmalı."_s};
        }
        if (a.contains(u"choose"_s)) {
            answers.hasChoice = true;
            answers.choice = a.value(u"choose"_s);
        }

        if (a.contains(u"button"_s)) {
            const QString name = a.value(u"button"_s).toString();
            const WizardButton *button = findWizardButton(calc, name);
            if (!button)
                throw PoolScriptError{u"Bilinmeyen düğme \""_s + name + u"\"."_s};
            CalculationState::UpdateGuard guard(calc);
            pressWizardButton(calc, *button);
        } else if (a.contains(u"box"_s)) {
            const QString name = a.value(u"box"_s).toString();
            if (!calc.hasBox(name))
                throw PoolScriptError{u"Bilinmeyen kutu \""_s + name + u"\"."_s};
            const QJsonValue v = a.value(u"value"_s);
            if (!v.isDouble())
                throw PoolScriptError{where(i) + u".value bir sayı olmalı."_s};
            if (!calc.editBox(name, v.toDouble()))
                throw PoolScriptError{u"\""_s + name + u"\" kutusu bu hesapta değiştirilemez."_s};
        } else if (a.contains(u"list"_s)) {
            const QString name = a.value(u"list"_s).toString();
            if (!calc.hasList(name) && calc.listItemCount(name) == 0)
                throw PoolScriptError{u"Bilinmeyen liste \""_s + name + u"\"."_s};
            const QJsonValue v = a.value(u"index"_s);
            if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) ||
                !calc.chooseListItem(name, v.toInt()))
                throw PoolScriptError{u"\""_s + name + u"\" listesinde "_s +
                                      QString::number(v.toDouble()) + u" diye bir seçenek yok."_s};
        } else if (a.contains(u"tab"_s)) {
            QString name = a.value(u"tab"_s).toString();
            for (const QString &strip : TabName::all()) {
                if (strip.compare(name, Qt::CaseInsensitive) == 0)
                    name = strip;
            }
            if (!TabName::all().contains(name))
                throw PoolScriptError{u"Bilinmeyen sekme \""_s + name + u"\"."_s};
            const QJsonValue v = a.value(u"index"_s);
            if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) || v.toInt() < 0 ||
                v.toInt() >= tabCount(name))
                throw PoolScriptError{u"\""_s + name + u"\" sekmesinde "_s +
                                      QString::number(v.toDouble()) + u" diye bir sayfa yok."_s};
            calc.chooseTab(name, v.toInt());
        } else if (a.contains(u"save"_s)) {
            const QJsonValue v = a.value(u"save"_s);
            if (!v.isString() && !v.isNull())
                throw PoolScriptError{where(i) + u".save bir dosya yolu olmalı."_s};
            if (v.toString().isEmpty() && dataFolder.isEmpty())
                throw PoolScriptError{where(i) + u".save için --data ya da bir dosya yolu gerekli."_s};
            if (!saveCalculation(calc, dataFolder, v.toString()))
                throw PoolScriptError{u"Hesap kaydedilemedi."_s};
        } else {
            throw PoolScriptError{where(i) +
                                  u": \"button\", \"box\", \"list\", \"tab\" ya da \"save\" bekleniyordu."_s};
        }
        if (!answers.error.isEmpty())
            throw PoolScriptError{answers.error};
    }
    hooks = calc.hooks();
    hooks.chooseOverflowSystem = nullptr;
    hooks.save = nullptr;
    calc.setHooks(hooks);
}

namespace
{

// The caption text without its style prefix (which ends with the character 2).
QString shownText(const QString &caption)
{
    const qsizetype cut = caption.indexOf(QChar(2));
    return cut >= 0 ? caption.mid(cut + 1) : caption;
}

} // namespace

QJsonArray equipmentJson(const CalculationState &calc)
{
    QJsonArray out;
    for (int i = 0; i < calc.equipment().size(); ++i) {
        const EquipmentSlot &s = calc.equipment().at(i);
        out.append(QJsonObject{{"slot", i},
                               {"kind", int(s.kind)},
                               {"groupCode", s.groupCode},
                               {"productCode", s.productCode},
                               {"parameter", s.parameter},
                               {"quantity", s.quantity},
                               {"unit", s.unit},
                               {"description", s.description},
                               {"unitPrice", s.unitPrice}});
    }
    return out;
}

QJsonObject captionsJson(const CalculationState &calc)
{
    QJsonObject out;
    for (const QString &name : offers::labelNames()) {
        const int slot = offers::labelSlot(name, calc.params());
        out.insert(name, shownText(slot >= 0 ? calc.slotCaptions()[size_t(slot)]
                                             : calc.captions().value(name)));
    }
    for (int pump = 0; pump < role::kDosingPumps; ++pump)
        out.insert(u"enhDP"_s + QString::number(pump + 1),
                   shownText(calc.slotCaptions()[size_t(calc.dosingSlot(pump))]));
    for (const QString &name : {ControlName::lbDPKap, ControlName::lblFlokKapasite})
        out.insert(name, calc.captions().value(name));
    // The buttons whose caption the calculation writes.
    for (const WizardButton &b : wizardButtons()) {
        if (!b.captionKey.isEmpty())
            out.insert(b.name, wizardButtonCaption(calc, b));
    }
    return out;
}

QJsonObject enabledJson(const CalculationState &calc)
{
    QJsonObject out;
    for (const WizardButton &b : wizardButtons())
        out.insert(b.name, wizardButtonEnabled(calc, b));
    return out;
}

QJsonArray sectionsDoneJson(const CalculationState &calc)
{
    QJsonArray out;
    for (int n = 1; n <= kSectionCount; ++n)
        out.append(calc.sectionDone(n));
    return out;
}
