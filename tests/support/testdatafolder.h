#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

// A small data folder for one test: the empty table files of the catalogue in
// a temporary folder (removed with the object), optionally with a few rows.
//
//   TestDataFolder data;
//   data.addRows("HESAP", {{{"TARIH", QDate(2024, 1, 2)}, {"ADSOYAD", "ALİ"}}});
//   data.makeCurrent(); // appState().dataFolder = data.path()
//   QVERIFY(openCatalogue());
class TestDataFolder
{
public:
    TestDataFolder();
    ~TestDataFolder();

    bool isValid() const { return m_ok; }
    // The folder, ending in "/".
    QString path() const;
    QString filePath(const QString &name) const;
    // Path of a table's file ("HESAP" -> ".../hesap.dat").
    QString tablePath(const QString &table) const;

    // Writes rows straight into a table file (closed again afterwards);
    // fails the calling test (returns false) on any error.
    bool addRows(const QString &table, const QList<QVariantMap> &rows);
    // Removes a table's file.
    bool removeTable(const QString &table);
    // Overwrites the start of a table's file: the file is no database any more.
    bool damageTable(const QString &table);
    // Writes a text file into the folder (pictures, ini files, ...).
    bool writeFile(const QString &name, const QByteArray &contents);

    // Makes this folder the program's data folder (appState().dataFolder).
    void makeCurrent() const;

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
