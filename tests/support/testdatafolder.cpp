/*
 * Sets up a throwaway data folder. The constructor creates the catalogue's empty table files in a
 * QTemporaryDir. The other methods add rows through CatalogueStore, delete or overwrite a table
 * file, write extra files, or point appState at the folder; table file names come from the
 * schema's table definitions.
 */
#include "support/testdatafolder.h"

#include "foundation/appstate.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"

#include <QDir>
#include <QFile>
#include <QtTest>

TestDataFolder::TestDataFolder()
{
    QString error;
    // m_ok stays false when either the temporary folder or the table files could not be created.
    m_ok = m_dir.isValid() && store::createCatalogueFiles(m_dir.path(), &error);
    if (!m_ok)
        qWarning("TestDataFolder: %s", qPrintable(error));
}

TestDataFolder::~TestDataFolder() = default;

QString TestDataFolder::path() const
{
    return m_dir.path() + '/';
}

QString TestDataFolder::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

QString TestDataFolder::tablePath(const QString &table) const
{
    const store::TableDef *def = store::tableDef(table);
    // An unknown table name gives an empty path, so removeTable and damageTable then have no file
    // to act on.
    return def ? m_dir.filePath(def->fileName) : QString();
}

bool TestDataFolder::addRows(const QString &table, const QList<QVariantMap> &rows)
{
    CatalogueStore writer;
    if (!writer.connect(path()))
        return false;
    QString error;
    // All rows go in one transaction, so the first failing insert rolls back the rows written
    // before it and leaves the table unchanged.
    writer.beginTransaction();
    for (const QVariantMap &row : rows) {
        if (writer.insertRow(table, row, &error) < 0) {
            qWarning("TestDataFolder::addRows(%s): %s", qPrintable(table), qPrintable(error));
            writer.rollback();
            return false;
        }
    }
    const bool ok = writer.commit();
    writer.disconnect();
    return ok;
}

bool TestDataFolder::removeTable(const QString &table)
{
    return QFile::remove(tablePath(table));
}

bool TestDataFolder::damageTable(const QString &table)
{
    QFile f(tablePath(table));
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // Opening with ReadWrite does not truncate the file, so only its first 100 bytes are
    // overwritten and the rest stays.
    return f.write(QByteArray(100, 'X')) == 100;
}

bool TestDataFolder::writeFile(const QString &name, const QByteArray &contents)
{
    QFile f(m_dir.filePath(name));
    if (!QDir().mkpath(QFileInfo(f).absolutePath()) || !f.open(QIODevice::WriteOnly))
        return false;
    return f.write(contents) == contents.size();
}

void TestDataFolder::makeCurrent() const
{
    appState().dataFolder = path();
}
