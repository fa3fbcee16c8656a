/*
 * Decides what kind of document a start path is from its extension and hands it to the matching
 * opener. startDocumentArgument picks the path from the command line, startDocumentKind classifies
 * it, and openStartDocument checks that the file exists before dispatching. Each path that does
 * not reach an opener ends in a message through dialogs().
 */
#include "foundation/startdocument.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

StartDocumentKind startDocumentKind(const QString &path)
{
    // The suffix is the text after the last dot, lowercased, so "X.HVZ" counts as an offer. A name
    // without a dot gives Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"hvz"_s)
        return StartDocumentKind::Offer;
    if (suffix == u"prf"_s)
        return StartDocumentKind::Proforma;
    if (suffix == u"upz"_s)
        return StartDocumentKind::UpdatePackage;
    return StartDocumentKind::Unknown;
}

QString startDocumentArgument(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // Empty arguments and anything starting with '-' are skipped. The first remaining argument
        // wins, and any later ones are ignored.
        if (!argument.isEmpty() && !argument.startsWith(u'-'))
            return argument;
    }
    return {};
}

void openStartDocument(const QString &path, const StartDocumentOpeners &openers)
{
    const QString shown = QDir::toNativeSeparators(path);
    // A missing path and a directory are both reported as not found.
    if (!QFileInfo(path).isFile()) {
        dialogs().showInfo(u"\"%1\" bulunamadı."_s.arg(shown));
        return;
    }
    switch (startDocumentKind(path)) {
    case StartDocumentKind::Offer:
        // An offer without an opener breaks out to the general "cannot open" message. Proforma and
        // update package have messages of their own.
        if (openers.offer)
            return openers.offer(path);
        break;
    case StartDocumentKind::Proforma:
        if (openers.proforma)
            return openers.proforma(path);
        dialogs().showInfo(u"Proforma düzenleme penceresi bu sürümde bulunmuyor.\r\n\r\n"_s +
                           shown);
        return;
    case StartDocumentKind::UpdatePackage:
        if (openers.updatePackage)
            return openers.updatePackage(path);
        dialogs().showInfo(u"Dosyadan güncelleme bu sürümde bulunmuyor.\r\n\r\n"_s + shown);
        return;
    case StartDocumentKind::Unknown:
        break;
    }
    dialogs().showInfo(u"\"%1\" açılamıyor: bu program havuz hesabı (.hvz), proforma (.prf) ve "
                       u"güncelleme paketi (.upz) dosyalarını açar."_s.arg(shown));
}
