/*
 * Drives a calculation from a JSON array of actions the way a user drives the wizard window. For
 * the whole run, the global dialogs and selector are swapped for script versions that answer from
 * the current action's "answer", "choose" and path inputs. The calculation's hooks for choosing an
 * overflow system and for saving are replaced as well. Each action names one operation: a button,
 * box, list, tab, save, report click, price raise, export or import. An invalid action, or a
 * choice that matched nothing, throws PoolScriptError, and a scoped guard puts the previous
 * dialogs and selector back even then. Report clicks rebuild the detail document to check that the
 * target is linked, then edit the mechanical or electrical memory table through a handler that
 * answers the line dialogs from the action's fields.
 */
#include "cli/poolscript.h"

#include "catalogue/cataloguesource.h"
#include "cli/command.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/exchangefile.h"
#include "offers/offerfile.h"
#include "offers/report.h"
#include "offers/reportclick.h"
#include "platform/atomicfile.h"
#include "platform/noinputdialogs.h"
#include "poolcalc/pricechange.h"
#include "poolcalc/prices.h"
#include "poolcalc/layoutchange.h"
#include "poolcalc/wizardbuttons.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using namespace pool;

namespace
{

// One line of standard error per message.
QString oneLine(const QString &text)
{
    // Splits on any run of CR and LF characters, drops blank lines, trims each line and joins them
    // with spaces. For example, "A\r\n\r\n  B " becomes "A B".
    QStringList parts;
    for (const QString &line : text.split(QRegularExpression(u"[\r\n]+"_s))) {
        if (!line.trimmed().isEmpty())
            parts << line.trimmed();
    }
    return parts.join(u' ');
}

// The answers of one action: questions and selector windows.
struct ActionAnswers {
    // Defaults are: questions answered Yes, no choice and no path. runPoolActions resets the
    // struct to these before every action.
    Dialogs::Answer answer = Dialogs::Answer::Yes;
    bool hasChoice = false; // "choose" given
    // The raw value given with "choose": a number or a string is matched as a code, and null
    // cancels.
    QJsonValue choice;      // code, null (cancel)
    // runPoolActions turns a non-empty error into a throw once the action has returned.
    QString error;          // set when a choice named nothing there was
    QString path;           // the file an open or save dialog answers with
};

class ScriptDialogs final : public NoInputDialogs
{
public:
    // Points at runPoolActions' ActionAnswers, whose contents change with each action. When it is
    // null, askYesNo returns false and askYesNoCancel returns Yes.
    ActionAnswers *answers = nullptr;
    void showInfo(const QString &text) override { cliError(oneLine(text)); }
    void showError(const QString &text) override { cliError(oneLine(text)); }
    bool askYesNo(const QString &text) override
    {
        cliError(oneLine(text));
        // Only a Yes answer makes a yes/no question true; No and Cancel both give false.
        return answers && answers->answer == Dialogs::Answer::Yes;
    }
    Answer askYesNoCancel(const QString &text) override
    {
        cliError(oneLine(text));
        return answers ? answers->answer : Answer::Yes;
    }
    // Open dialogs return the action's path when one was set and otherwise act as if cancelled;
    // caption, start path and filter are ignored.
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override
    {
        return answers && !answers->path.isEmpty() ? std::optional<QString>(answers->path)
                                                   : std::nullopt;
    }
    // Save dialogs give the same answer as open dialogs and ignore the default name.
    std::optional<QString> saveFile(const QString &caption, const QString &startPath,
                                    const QString &filter, const QString &) override
    {
        return openFile(caption, startPath, filter);
    }
};

class ScriptSelector final : public Selector
{
public:
    ActionAnswers *answers = nullptr;
    // Without a "choose", the first row is taken, or nothing for an empty list. A null choice
    // cancels. Any other choice is looked up among the request's codes.
    std::optional<int> choose(const Request &request) override
    {
        if (!answers || !answers->hasChoice)
            return request.rows.isEmpty() ? std::nullopt : std::optional<int>(0);
        if (answers->choice.isNull())
            return std::nullopt;
        // A numeric choice is turned into text with QString::number, so 12 is matched as "12" and
        // 1.5 as "1.5".
        const QString code = answers->choice.isDouble()
                                 ? QString::number(answers->choice.toDouble())
                                 : answers->choice.toString();
        const qsizetype row = request.codes.indexOf(code);
        // A code not in the list cancels the selector and records an error, which fails the action
        // afterwards.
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
        // A number must be whole and inside the list: 2.0 gives 2, while 2.5 or -1 gives -1.
        return d == std::floor(d) && d >= 0 && d < texts.size() ? int(d) : -1;
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return -1;
    // Text matches the first entry that starts with it, ignoring case. Only when no entry matches
    // is the text read as an index such as "1".
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).startsWith(s, Qt::CaseInsensitive))
            return i;
    }
    bool ok = false;
    const int i = s.toInt(&ok);
    return ok && i >= 0 && i < texts.size() ? i : -1;
}

// The page count that bounds the index of a "tab" action; valid indexes run from 0 to this count
// minus one.
int tabCount(const QString &strip)
{
    if (strip == TabName::kuvars)
        return 3;
    if (strip == TabName::vana)
        return role::kOtherValves;
    return role::kGroupSize;
}

// With a data folder, the calculation is first saved to the register using the catalogue store's
// TBHESAP; a failure there returns false before any file is written. With a path, the offer bytes
// are then written atomically, and a write failure throws instead of returning false.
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
    QString reason;
    if (!writeFileAtomically(path, bytes, &reason)) {
        throw PoolScriptError{u"\""_s + QDir::toNativeSeparators(path) + u"\" yazılamadı: "_s +
                              reason};
    }
    // The changed mark is cleared here only when no data folder was given.
    if (dataFolder.isEmpty())
        calc.markChanged(false);
    return true;
}

// --- Report clicks ------------------------------------------------------------

// The controls of the line dialogs a click answers.
const QStringList &dialogFieldNames()
{
    // The only names accepted in an action's "fields"; answeredValues throws on any other.
    static const QStringList names{u"ceFiyat"_s, u"edBirim"_s, u"ceMiktar"_s, u"ceKDV"_s,
                                   u"ceKG"_s,    u"ceHacim"_s, u"ceInd"_s,    u"cbInd"_s};
    return names;
}

// The dialog's values after the fields given were typed in.
offers::LineEditValues answeredValues(offers::LineEditValues v, const QJsonObject &fields)
{
    // Each field given overwrites the matching value; fields not given keep the dialog's starting
    // values.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString &name = it.key();
        const QJsonValue value = it.value();
        if (!dialogFieldNames().contains(name))
            throw PoolScriptError{u"Bilinmeyen alan \""_s + name + u"\"."_s};
        if (name == u"edBirim"_s) {
            if (!value.isString())
                throw PoolScriptError{u"fields.edBirim bir metin olmalı."_s};
            // The unit text is cut to its first 10 characters.
            v.unit = value.toString().left(10);
            continue;
        }
        if (name == u"cbInd"_s) {
            const QString text = value.toString();
            // The discount kind accepts 0 or 1 as a number, or "%" or "€" as text: "%" means 0 and
            // "€" means 1.
            if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1))
                v.discountKind = value.toInt();
            else if (text == u"%"_s || text == u"€"_s)
                v.discountKind = text == u"%"_s ? 0 : 1;
            else
                throw PoolScriptError{u"fields.cbInd \"%\" (0) ya da \"€\" (1) olmalı."_s};
            continue;
        }
        // Every remaining field must be a JSON number. The final else can only be ceInd, which
        // sets the discount.
        if (!value.isDouble())
            throw PoolScriptError{u"fields."_s + name + u" bir sayı olmalı."_s};
        const double x = value.toDouble();
        if (name == u"ceFiyat"_s)
            v.price = x;
        else if (name == u"ceMiktar"_s)
            v.quantity = x;
        else if (name == u"ceKDV"_s)
            v.vatRate = x;
        else if (name == u"ceKG"_s)
            v.weight = x;
        else if (name == u"ceHacim"_s)
            v.volume = x;
        else
            v.discount = x;
    }
    return v;
}

MemoryTable &lineTable(bool electrical)
{
    return electrical ? memoryTables().TBELK : memoryTables().TBMEKANIK;
}

// Answers the dialogs of a click with the action's fields.
class ScriptClickHandler final : public offers::ReportClickHandler
{
public:
    // Keeps a reference to the calculation, so the handler must not outlive it; the fields are
    // stored by value.
    ScriptClickHandler(const CalculationState &calc, const QJsonObject &fields)
        : m_calc(calc), m_fields(fields)
    {
    }
    // A line dialog is answered by laying the action's fields over the request's values, so with
    // no fields the values come back unchanged; the result is never empty.
    std::optional<offers::LineEditValues> editLine(const offers::LineEditRequest &request) override
    {
        return answeredValues(request.values, m_fields);
    }
    // Product pages are not shown when running a script.
    void showProductPage(const QString &) override {}
    // The line of TBMEKANIK or TBELK as its dialog would change it: the price
    // only when it was typed; with no rate for the report currency it stays.
    bool editTableLine(bool electrical, int row) override
    {
        MemoryTable &table = lineTable(electrical);
        // A row outside the table is rejected before anything changes.
        if (row < 0 || row >= table.recordCount())
            return false;
        const offers::PriceSettings settings = offers::PriceSettings::fromCalculation(m_calc);
        offers::LineEditValues v;
        // The price starts in the report currency through displayPrice, so a typed ceFiyat is read
        // in that currency and converted back with euroPrice below.
        v.price = settings.displayPrice(table.valueAt(row, u"FIYAT"_s).toDouble());
        v.quantity = table.valueAt(row, u"MIKTAR"_s).toDouble();
        v.unit = table.valueAt(row, u"BIRIM"_s).toString();
        v.vatRate = table.valueAt(row, u"KDV"_s).toDouble();
        v.discount = table.valueAt(row, u"INDIRIM"_s).toDouble();
        v.discountKind = table.valueAt(row, u"INDTUR"_s).toInt();
        v.weight = table.valueAt(row, u"AGIRLIK"_s).toDouble();
        v.volume = table.valueAt(row, u"HACIM"_s).toDouble();
        v = answeredValues(v, m_fields);
        // Checked as the dialog would check it: negative fields first, then a discount larger than
        // the line. Either message is shown and the row is left unedited.
        QString message = offers::negativeFieldsMessage(v);
        if (message.isEmpty())
            message = offers::discountAboveLineMessage(v, settings.decimals());
        if (!message.isEmpty()) {
            dialogs().showInfo(message);
            return false;
        }
        // Moves to the row and puts it into edit mode; if either step fails, the table is not
        // touched.
        if (!table.setRecNo(row) || !table.edit())
            return false;
        // FIYAT is written only when ceFiyat was given. If there is no rate, the message is shown
        // and the old price stays, but the other fields are still posted.
        if (m_fields.contains(u"ceFiyat"_s)) {
            bool ok = false;
            const double euro = settings.euroPrice(v.price, &ok);
            if (ok)
                table.setValue(u"FIYAT"_s, euro);
            else
                dialogs().showInfo(offers::conversionRateMessage());
        }
        table.setValue(u"MIKTAR"_s, v.quantity);
        table.setValue(u"BIRIM"_s, v.unit);
        table.setValue(u"KDV"_s, v.vatRate);
        // The discount is stored in its converted form for its kind, and INDTUR is clamped to 0 or
        // 1.
        table.setValue(u"INDIRIM"_s, offers::discountForKind(v.discount, v.discountKind));
        table.setValue(u"INDTUR"_s, qBound(0, v.discountKind, 1));
        table.setValue(u"AGIRLIK"_s, v.weight);
        table.setValue(u"HACIM"_s, v.volume);
        // A failed post is cancelled so the table does not stay in edit mode.
        if (!table.post()) {
            table.cancel();
            return false;
        }
        return true;
    }

private:
    const CalculationState &m_calc;
    QJsonObject m_fields;
};

// The detail document as the window shows it: a click can only reach what it
// links. Building it also brings the heading list up to date.
QStringList detailDocument(CalculationState &calc, catalogue::CatalogueSource *source)
{
    // Built without the print flag, the same way the window shows it.
    return offers::buildReport(calc, offers::programReportEnvironment(source), false).detail;
}

void click(CalculationState &calc, const QJsonObject &a, catalogue::CatalogueSource *source)
{
    const QJsonValue v = a.value(u"click"_s);
    // A numeric target uses its integer form: 7 becomes "7".
    const QString target = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
    const QJsonValue f = a.value(u"fields"_s);
    if (!f.isUndefined() && !f.isObject())
        throw PoolScriptError{u"fields bir nesne olmalı."_s};
    const QJsonObject fields = f.toObject();
    // Called only to check field names and types before anything changes; the result is discarded.
    answeredValues({}, fields); // names and types first
    const QString link = u"href=\""_s + target + u"\""_s;
    // The target must appear as href="target" in some detail line; for target 7 a line must
    // contain href="7". An empty target is rejected as well.
    const QStringList detail = detailDocument(calc, source);
    const bool linked = std::any_of(detail.begin(), detail.end(),
                                    [&](const QString &line) { return line.contains(link); });
    if (target.isEmpty() || !linked)
        throw PoolScriptError{u"Raporda \""_s + target + u"\" diye bir hedef yok."_s};
    ScriptClickHandler handler(calc, fields);
    offers::handleReportClick(calc, target, handler);
}

// {"raise": {"choice": 0-3, "bounds": [..], "percent": P, "direction": "up"|"down"}}
void raisePrices(CalculationState &calc, const QJsonValue &v)
{
    if (!v.isObject())
        throw PoolScriptError{u"raise bir nesne olmalı."_s};
    const QJsonObject o = v.toObject();
    static const QStringList known{u"choice"_s, u"bounds"_s, u"percent"_s, u"direction"_s};
    // Unknown keys are rejected, not ignored.
    for (const QString &k : o.keys()) {
        if (!known.contains(k))
            throw PoolScriptError{u"raise: bilinmeyen alan \""_s + k + u"\"."_s};
    }
    offers::PriceChange change;
    const QJsonValue choice = o.value(u"choice"_s);
    // "choice" is optional and defaults to 0; when present it must be a whole number from 0 to 3.
    if (!choice.isUndefined() &&
        (!choice.isDouble() || choice.toDouble() != std::floor(choice.toDouble()) ||
         choice.toInt() < 0 || choice.toInt() > 3))
        throw PoolScriptError{u"raise.choice 0 ile 3 arasında bir tam sayı olmalı."_s};
    change.choice = choice.toInt(0);
    // The number of values "bounds" must hold for each choice: none for 0, one for 1 and 2, and
    // two for 3.
    static const int boundCounts[4] = {0, 1, 1, 2};
    const QJsonArray bounds = o.value(u"bounds"_s).toArray();
    if (bounds.size() != boundCounts[change.choice])
        throw PoolScriptError{u"raise.bounds bu seçimde "_s +
                              QString::number(boundCounts[change.choice]) +
                              u" sayı içermeli."_s};
    for (const QJsonValue &b : bounds) {
        if (!b.isDouble())
            throw PoolScriptError{u"raise.bounds sayılardan oluşmalı."_s};
    }
    if (change.choice == offers::PriceChange::From)
        change.from = bounds.at(0).toDouble();
    else if (change.choice == offers::PriceChange::UpTo)
        change.upTo = bounds.at(0).toDouble();
    else if (change.choice == offers::PriceChange::Between) {
        change.rangeLow = bounds.at(0).toDouble();
        change.rangeHigh = bounds.at(1).toDouble();
    }
    const QJsonValue percent = o.value(u"percent"_s);
    // Only the upper limit is checked here; canConfirm below is the final check on percent and
    // bounds.
    if (!percent.isDouble() || percent.toDouble() > 1000)
        throw PoolScriptError{u"raise.percent 0 ile 1000 arasında bir sayı olmalı."_s};
    change.percent = percent.toDouble();
    // A missing or non-string direction falls back to "up".
    const QString direction = o.value(u"direction"_s).toString(u"up"_s);
    if (direction != u"up"_s && direction != u"down"_s)
        throw PoolScriptError{u"raise.direction \"up\" ya da \"down\" olmalı."_s};
    change.lower = direction == u"down"_s;
    if (!change.canConfirm())
        throw PoolScriptError{u"raise: yüzde ve sınırlar sıfırdan büyük olmalı (aralığın alt "
                              u"sınırı üst sınırından küçük)."_s};
    // The change is applied to both the mechanical and the electrical table.
    offers::changeCalculationPrices(calc, {&memoryTables().TBMEKANIK, &memoryTables().TBELK},
                                    change);
}

// What "export" and "import" name: the table or the items and the file kind.
offers::ExchangeKind exchangeKindOf(const QJsonValue &v)
{
    // A missing or non-string name reads as empty text and reaches the throw.
    const QString name = v.toString();
    if (name == u"mechanical"_s)
        return offers::ExchangeKind::MechanicalLines;
    if (name == u"electrical"_s)
        return offers::ExchangeKind::ElectricalLines;
    if (name == u"user"_s)
        return offers::ExchangeKind::CalculationItems;
    throw PoolScriptError{u"Bilinmeyen aktarım \""_s + name +
                          u"\" (\"mechanical\", \"electrical\" ya da \"user\")."_s};
}

QString exchangePath(const QJsonObject &a)
{
    // A missing or non-string path reads as empty and is rejected.
    const QString path = a.value(u"path"_s).toString();
    if (path.isEmpty())
        throw PoolScriptError{u"path bir dosya yolu olmalı."_s};
    return path;
}

void exportFile(CalculationState &calc, const QJsonObject &a)
{
    // Items export the calculation's equipment; lines export the chosen table. No path is passed
    // here: runPoolActions has already put it into the answers that the script's open and save
    // dialogs return.
    const offers::ExchangeKind kind = exchangeKindOf(a.value(u"export"_s));
    const bool written = kind == offers::ExchangeKind::CalculationItems
                             ? offers::writeItemsToFile(calc.equipment(), kind)
                             : offers::writeLinesToFile(
                                   lineTable(kind == offers::ExchangeKind::ElectricalLines), kind);
    // The path is read again only to name the file in the error.
    if (!written)
        throw PoolScriptError{u"\""_s + QDir::toNativeSeparators(exchangePath(a)) +
                              u"\" yazılamadı."_s};
}

void importFile(CalculationState &calc, const QJsonObject &a)
{
    const offers::ExchangeKind kind = exchangeKindOf(a.value(u"import"_s));
    // The guard covers both reading the file and appending the items.
    CalculationState::UpdateGuard guard(calc);
    bool added = false;
    if (kind == offers::ExchangeKind::CalculationItems) {
        QList<EquipmentSlot> items;
        added = offers::readItemsFromFile(items, kind);
        for (const EquipmentSlot &item : std::as_const(items))
            calc.appendItem(item);
    } else {
        added = offers::readLinesFromFile(
            lineTable(kind == offers::ExchangeKind::ElectricalLines), kind);
    }
    // Only when something was read is the calculation marked changed and its report rebuilt.
    if (added) {
        calc.markChanged(true);
        calc.rebuildReport();
    }
}

QString where(int index)
{
    // For example, where(2) gives "actions[2]".
    return u"actions["_s + QString::number(index) + u"]"_s;
}

} // namespace

void runPoolActions(CalculationState &calc, const QJsonArray &actions, const QString &dataFolder)
{
    ScriptDialogs dialogs;
    ScriptSelector selector;
    // The previous globals are kept so that Restore's destructor puts them back both on normal
    // return and when PoolScriptError leaves the function.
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

    // Lives for the whole run. The dialogs, the selector and the overflow hook all hold it, and it
    // is reassigned for each action rather than recreated.
    ActionAnswers answers;
    std::unique_ptr<catalogue::CatalogueSource> source; // for the report a click reads
    dialogs.answers = &answers;
    selector.answers = &answers;
    CalculationHooks hooks = calc.hooks();
    // Without a "choose", the current system is kept. A null choice cancels. Any other value goes
    // through arrangementOf, and a value that matches nothing records an error and cancels.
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
    // The hooks must be set before the loop so that buttons pressed by actions reach the scripted
    // overflow choice and save.
    calc.setHooks(hooks);

    for (int i = 0; i < actions.size(); ++i) {
        if (!actions.at(i).isObject())
            throw PoolScriptError{where(i) + u" bir nesne olmalı."_s};
        const QJsonObject a = actions.at(i).toObject();
        // Reset so that one action's answers never carry over to the next.
        answers = ActionAnswers{};
        // Only "yes", "no" and "cancel" are accepted; a non-string value reads as empty text and
        // throws.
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
        // The path is checked up front, so an export or import without a path fails before
        // anything runs.
        if (a.contains(u"export"_s) || a.contains(u"import"_s))
            answers.path = exchangePath(a);

        // Only the first key found, in this order, is carried out: an action with both "box" and
        // "click" only edits the box.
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
            // A name counts as known when it is a list or has items.
            if (!calc.hasList(name) && calc.listItemCount(name) == 0)
                throw PoolScriptError{u"Bilinmeyen liste \""_s + name + u"\"."_s};
            const QJsonValue v = a.value(u"index"_s);
            // The index must be whole and accepted by chooseListItem, so 1.5 is rejected.
            if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) ||
                !calc.chooseListItem(name, v.toInt()))
                throw PoolScriptError{u"\""_s + name + u"\" listesinde "_s +
                                      QString::number(v.toDouble()) + u" diye bir seçenek yok."_s};
        } else if (a.contains(u"tab"_s)) {
            QString name = a.value(u"tab"_s).toString();
            // The name is matched ignoring case and replaced by its canonical spelling before the
            // check.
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
            // A string is a path. Null or an empty string saves only to the register, which needs
            // --data.
            if (!v.isString() && !v.isNull())
                throw PoolScriptError{where(i) + u".save bir dosya yolu olmalı."_s};
            if (v.toString().isEmpty() && dataFolder.isEmpty())
                throw PoolScriptError{where(i) + u".save için --data ya da bir dosya yolu gerekli."_s};
            // False can only come from the register save; a failed file write throws by itself.
            if (!saveCalculation(calc, dataFolder, v.toString()))
                throw PoolScriptError{u"Hesap kaydedilemedi."_s};
        } else if (a.contains(u"click"_s)) {
            // The catalogue source is opened at the first click and reused. If the store is not
            // connected or opening fails, clicks use no source.
            if (!source && catalogueStore().isConnected()) {
                source = std::make_unique<catalogue::CatalogueSource>(catalogueStore());
                if (!source->open())
                    source.reset();
            }
            click(calc, a, source.get());
        } else if (a.contains(u"raise"_s)) {
            raisePrices(calc, a.value(u"raise"_s));
        } else if (a.contains(u"export"_s)) {
            exportFile(calc, a);
        } else if (a.contains(u"import"_s)) {
            importFile(calc, a);
        } else {
            throw PoolScriptError{where(i) + u": \"button\", \"box\", \"list\", \"tab\", "
                                             u"\"save\", \"click\", \"raise\", \"export\" ya "
                                             u"da \"import\" bekleniyordu."_s};
        }
        // Errors recorded by the selector or the overflow hook during the action become a throw
        // here.
        if (!answers.error.isEmpty())
            throw PoolScriptError{answers.error};
    }
    // The two script hooks are cleared because they capture this function's locals.
    hooks = calc.hooks();
    hooks.chooseOverflowSystem = nullptr;
    hooks.save = nullptr;
    calc.setHooks(hooks);
}
