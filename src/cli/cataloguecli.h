#pragma once

// Shared by the catalogue commands of orvak-cli: the data folder, the
// connection and the catalogue tables.

#include "catalogue/cataloguesource.h"
#include "cli/command.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

namespace cli
{

struct CatalogueSession {
    QString dataFolder; // absolute, ends in "/"
    std::unique_ptr<CatalogueStore> store;
    std::unique_ptr<catalogue::CatalogueSource> source;
};

// Opens the data folder's catalogue; prints a Turkish message and returns
// false when the folder or one of the tables is missing or cannot be read.
inline bool openCatalogueSession(const CliContext &ctx, CatalogueSession &session)
{
    if (ctx.dataFolder.isEmpty()) {
        cliError(u"Veri klasörü verilmedi (--data KLASÖR)."_s);
        return false;
    }
    const QFileInfo folder(ctx.dataFolder);
    if (!folder.isDir()) {
        cliError(u"Veri klasörü bulunamadı: %1"_s
                     .arg(QDir::toNativeSeparators(ctx.dataFolder)));
        return false;
    }
    session.dataFolder = QDir(ctx.dataFolder).absolutePath() + QLatin1Char('/');
    session.store = std::make_unique<CatalogueStore>();
    if (!session.store->connect(session.dataFolder)) {
        cliError(u"Katalog açılamadı: %1"_s.arg(session.store->db().lastErrorText()));
        return false;
    }
    session.source = std::make_unique<catalogue::CatalogueSource>(*session.store);
    StoreError error;
    if (!session.source->open(&error)) {
        cliError(u"Katalog tabloları açılamadı: %1"_s.arg(error.message));
        return false;
    }
    return true;
}

} // namespace cli
