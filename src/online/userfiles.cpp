#include "online/userfiles.h"

#include "online/onlineservice.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace online
{

namespace
{

// SQLite keeps a rollback journal or a write-ahead log beside a table file.
const QStringList kStoreSidecars{u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s};
// The folders beside the data folder that hold the saved calculations and
// proformas, one month folder each.
const QStringList kDocumentRoots{u"__hesaplar"_s, u"__proformalar"_s};

bool isUserFileName(const QString &name)
{
    static const QStringList tables{u"hesap.dat"_s, u"proforma.dat"_s};
    for (const QString &table : tables) {
        for (const QString &suffix : kStoreSidecars) {
            if (name.compare(table + suffix, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return name.compare(OnlineService::LocalCopyName, Qt::CaseInsensitive) == 0
           || name.compare(u"ayarlar.gms"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

bool isUserFile(const QString &relativePath)
{
    QString path = relativePath;
    path.replace(u'\\', u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &root : kDocumentRoots) {
        if (parts.first().compare(root, Qt::CaseInsensitive) == 0)
            return true;
    }
    return isUserFileName(parts.last());
}

} // namespace online
