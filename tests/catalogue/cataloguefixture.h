/*
 * Sets up a throwaway catalogue on disk. The constructor creates the table files, the picture
 * folder and a writing connection. The helper methods add rows through that connection. source()
 * then opens a separate store and source that read what has been written so far. Tests therefore
 * write all rows and files before calling source(), and call it again to see anything written
 * later.
 */
#pragma once

// A small catalogue for the page and search tests: a temporary folder with the
// data folder "data/" and the picture folder "DATARSM/" beside it.

#include "catalogue/cataloguesource.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class CatalogueFixture
{
public:
    CatalogueFixture()
    {
        QString error;
        // Each step runs only if the ones before it succeeded, so m_ok turns false at the first
        // failure and the later steps are skipped.
        m_ok = m_root.isValid() && store::createCatalogueFiles(dataFolder(), &error) &&
               QDir().mkpath(m_root.filePath("DATARSM")) && m_writer.connect(dataFolder());
        if (!m_ok)
            qWarning("CatalogueFixture: %s", qPrintable(error));
    }

    bool isValid() const { return m_ok; }
    QString root() const { return m_root.path() + '/'; }
    QString dataFolder() const { return root() + "data/"; }
    // The picture folder as the pages write it.
    QString pictures() const { return dataFolder() + "../DATARSM/"; }

    // Adds a group and returns its ID.
    int group(int parentId, const QString &code, const QString &name, QVariantMap more = {})
    {
        more.insert("PARENTID", parentId);
        more.insert("KOD", code);
        more.insert("TANIM", name);
        // TURK and ENG default to true, so a group shows in both languages unless the caller
        // passes false for one of them.
        if (!more.contains("TURK"))
            more.insert("TURK", true);
        if (!more.contains("ENG"))
            more.insert("ENG", true);
        return int(insert("GRUPLAR", more));
    }
    void product(const QString &code, const QString &name, QVariantMap more = {})
    {
        more.insert("KOD", code);
        // A null name leaves TANIM out of the row altogether, which is not the same as passing an
        // empty string.
        if (!name.isNull())
            more.insert("TANIM", name);
        insert("URUNLER", more);
    }
    void link(const QString &productCode, int groupId)
    {
        insert("URUNGRP", {{"URUN", productCode}, {"GRUP", groupId}});
    }
    void groupPicture(int groupId, int subId, QVariantMap more)
    {
        more.insert("ID", groupId);
        more.insert("SUBID", subId);
        insert("GRUPRSM", more);
    }
    qint64 insert(const QString &table, const QVariantMap &row)
    {
        QString error;
        const qint64 id = m_writer.insertRow(table, row, &error);
        // insertRow reports failure with a negative id, and that id is passed on, so group() then
        // returns a negative group ID as well.
        if (id < 0)
            qWarning("CatalogueFixture::insert(%s): %s", qPrintable(table), qPrintable(error));
        return id;
    }

    bool writeFile(const QString &relativeToRoot, const QByteArray &contents)
    {
        QFile f(m_root.filePath(relativeToRoot));
        // Parent folders are created first, so nested paths such as DATARSM/alt/p1.jpg can be
        // written in one call.
        if (!QDir().mkpath(QFileInfo(f).absolutePath()) || !f.open(QIODevice::WriteOnly))
            return false;
        return f.write(contents) == contents.size();
    }

    // A fresh store and source reading the tables as they are now.
    catalogue::CatalogueSource &source()
    {
        // The previous source is destroyed before the store it was built on is replaced, so a
        // reference returned by an earlier call must not be used after this one.
        m_source.reset();
        m_store = std::make_unique<CatalogueStore>();
        m_store->connect(dataFolder());
        m_source = std::make_unique<catalogue::CatalogueSource>(*m_store);
        m_source->open();
        return *m_source;
    }
    CatalogueStore &writer() { return m_writer; }

private:
    // Declared first, so it is destroyed last, after the stores and the source that work inside
    // its folder.
    QTemporaryDir m_root;
    bool m_ok = false;
    CatalogueStore m_writer;
    std::unique_ptr<CatalogueStore> m_store;
    std::unique_ptr<catalogue::CatalogueSource> m_source;
};
