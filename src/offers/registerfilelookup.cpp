/*
 * Finds the register row of a document file: the leading number of its name, a row with that NUM,
 * and that row's own path resolving to the same file.
 */
#include "offers/registerfilelookup.h"

#include "foundation/store/store.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace offers
{

int registerNumberOfFile(RegisterKind kind, StoreTable &table, const QString &path,
                         const QString &dataFolder)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty())
        return 0;
    // "123.hvz", or "123-KLOR.prf" for a proforma with a disinfection system.
    bool ok = false;
    const int number = file.completeBaseName().section(u'-', 0, 0).toInt(&ok);
    if (!ok || number <= 0 || (!table.isOpen() && !table.open()))
        return 0;
    if (!table.locate(u"NUM"_s, number))
        return 0;
    // Both sides are canonical, so other spellings of one existing file still match.
    const QString own = QFileInfo(registerFile(kind, table, dataFolder)).canonicalFilePath();
    return own == canonical ? number : 0;
}

} // namespace offers
