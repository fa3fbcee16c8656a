#pragma once

// Shared by the catalogue commands of orvak-cli: the data folder, the
// connection and the catalogue tables.

#include "catalogue/cataloguesource.h"
#include "cli/command.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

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
        cliError(QStringLiteral("Veri klasörü verilmedi (--data KLASÖR)."));
        return false;
    }
    const QFileInfo folder(ctx.dataFolder);
    if (!folder.isDir()) {
        cliError(QStringLiteral("Veri klasörü bulunamadı: %1")
                     .arg(QDir::toNativeSeparators(ctx.dataFolder)));
        return false;
    }
    session.dataFolder = QDir(ctx.dataFolder).absolutePath() + QLatin1Char('/');
    session.store = std::make_unique<CatalogueStore>();
    if (!session.store->connect(session.dataFolder)) {
        cliError(QStringLiteral("Katalog açılamadı: %1").arg(session.store->db().lastErrorText()));
        return false;
    }
    session.source = std::make_unique<catalogue::CatalogueSource>(*session.store);
    StoreError error;
    if (!session.source->open(&error)) {
        cliError(QStringLiteral("Katalog tabloları açılamadı: %1").arg(error.message));
        return false;
    }
    return true;
}

} // namespace cli
