/*
 * Implements the convert command, which turns one value of one unit into every unit of a unit
 * group and prints one line per unit. Options may appear anywhere among the arguments. The group
 * is then resolved by number or name, and the value is parsed with the locale's separators. Next
 * the unit tables are read from the data folder and the source unit is matched by full name.
 * Finally units::convert produces the rows. Usage errors exit 2 and data errors exit 1.
 */
#include "cli/command.h"

#include "foundation/numfmt.h"
#include "units/unitformat.h"
#include "units/unittables.h"

using namespace Qt::StringLiterals;

// convert CATEGORY UNIT VALUE [--plain] [--by-size]: the result list of the
// unit conversion window, one line per unit: result, tab, display name, tab,
// full name.
namespace
{

int runConvert(CliContext &ctx, QStringList args)
{
    // Results are scientific unless --plain is given.
    bool scientific = true;
    units::SortOrder order = units::SortOrder::ByUnit;
    QStringList positional;
    for (const QString &a : args) {
        if (a == u"--plain"_s) {
            scientific = false;
        } else if (a == u"--by-size"_s) {
            order = units::SortOrder::BySize;
        } else if (a.startsWith(u"--"_s) && a.size() > 2) {
            cliError(u"Bilinmeyen seçenek: "_s + a);
            return 2;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 3) {
        cliError(u"Kullanım: orvak-cli --data KLASÖR convert GRUP BİRİM DEĞER "
                 u"[--plain] [--by-size]"_s);
        return 2;
    }
    if (ctx.dataFolder.isEmpty()) {
        cliError(u"Veri klasörü verilmedi (--data KLASÖR)."_s);
        return 2;
    }

    const QString categoryText = positional.at(0).trimmed();
    bool isNumber = false;
    // A number is taken as the group as it stands. A name is matched case-insensitively against
    // the group names and gives its 1-based position, so the second name gives 2. The loop does
    // not stop, so with duplicate names the last match wins.
    int category = categoryText.toInt(&isNumber);
    if (!isNumber) {
        category = 0;
        const QStringList &names = units::categoryNames();
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(categoryText, Qt::CaseInsensitive) == 0)
                category = i + 1;
        }
    }
    // An unmatched name is left at 0 and refused here, as is a number outside the group range.
    if (category < 1 || category > units::CategoryCount) {
        cliError(u"Bilinmeyen birim grubu: %1 (1 ile 8 arası bir sayı ya da: %2)."_s
                     .arg(categoryText, units::categoryNames().join(u", "_s)));
        return 2;
    }

    const QChar sep = num::decimalSeparator();
    const QChar group = num::thousandSeparator();
    long double value = 0;
    // The value is parsed with the same decimal and thousands separators that the results are
    // formatted with.
    if (!units::parseValue(positional.at(2), sep, group, &value)) {
        cliError(u"Geçersiz değer: %1 (ondalık ayırıcı \"%2\")."_s
                     .arg(positional.at(2), sep));
        return 2;
    }

    units::UnitTables tables;
    QString error;
    if (!units::readTables(ctx.dataFolder, order, &tables, &error)) {
        // Windows line breaks in the table error are turned into plain newlines for the console.
        cliError(error.replace(u"\r\n"_s, u"\n"_s));
        return 1;
    }
    units::CategoryUnits cu;
    if (!units::categoryUnits(tables, category, &cu, &error)) {
        cliError(error);
        return 1;
    }
    if (cu.units.isEmpty()) {
        cliError(u"\"%1\" grubunda birim yok."_s
                     .arg(units::categoryNames().at(category - 1)));
        return 1;
    }
    // Exact full-name matches are tried over all units first. The case-insensitive pass runs only
    // if none matched, so an exact match wins over an earlier unit that differs only in case.
    int source = -1;
    for (int i = 0; i < cu.units.size() && source < 0; ++i) {
        if (cu.units.at(i).fullName == positional.at(1))
            source = i;
    }
    for (int i = 0; i < cu.units.size() && source < 0; ++i) {
        if (cu.units.at(i).fullName.compare(positional.at(1), Qt::CaseInsensitive) == 0)
            source = i;
    }
    if (source < 0) {
        QStringList names;
        for (const units::UnitRecord &u : cu.units)
            names << u.fullName;
        cliError(u"\"%1\" grubunda \"%2\" birimi yok. Birimler: %3"_s
                     .arg(units::categoryNames().at(category - 1), positional.at(1),
                          names.join(u", "_s)));
        return 2;
    }

    const QList<units::ResultRow> rows =
        units::convert(cu, category, source, value, scientific, sep);
    for (const units::ResultRow &r : rows)
        cliPrintLine(r.value + QLatin1Char('\t') + r.displayName + QLatin1Char('\t') + r.fullName);
    return 0;
}

const CliRegistration registration(
    "convert",
    "GRUP BİRİM DEĞER [--plain] [--by-size]: bir değeri grubun bütün birimlerine çevirir",
    runConvert);

} // namespace
