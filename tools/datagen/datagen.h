#pragma once

#include <QString>
#include <QStringList>

// Builds a data folder from a source folder of text (see data/README.md):
//
//   SOURCE/catalogue/*.csv   one file per catalogue table -> TARGET/<table>.dat
//   SOURCE/files/...         plain files of the data folder -> TARGET/...
//   SOURCE/DATARSM/...       catalogue pictures and fragments -> TARGET/../DATARSM/...
//   SOURCE/datatxt/...       offer texts -> TARGET/../datatxt/...
//   SOURCE/pictures.csv      pictures drawn by the builder, paths relative to TARGET
//   SOURCE/units/units.csv   unit tables -> TARGET/brms1.dat, brms2.dat
//
// Text files are written in Windows-1254. The catalogue tables are rewritten
// on every build; the registers (hesap.dat, proforma.dat) and the folders of
// saved documents are only created when missing, so a rebuild keeps them.
struct DatagenReport {
    int groups = 0;
    int products = 0;
    int links = 0;
    int pictures = 0;
    int files = 0;
    bool upToDate = false; // nothing was written: the target matched the sources
    QStringList warnings;
};

struct DatagenOptions {
    bool force = false;   // build even when the target looks up to date
    QString builderStamp; // identifies the builder itself (part of the up-to-date check)
    // Products generated on top of the sources, in groups of their own (about
    // twenty a group), to try the program on a big catalogue; 0 for none.
    int generatedProducts = 0;
};

bool buildDataFolder(const QString &source, const QString &target, const DatagenOptions &options,
                     DatagenReport *report, QString *error);
