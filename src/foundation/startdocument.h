#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A document named on the program's command line, as the file manager passes
// it on a double-click: a saved calculation (".hvz"), a proforma (".prf") or
// an update package (".upz").

enum class StartDocumentKind { Offer, Proforma, UpdatePackage, Unknown };

// By the file's extension, in any case.
StartDocumentKind startDocumentKind(const QString &path);

// The first argument that is not an option ("-..."); empty when there is none.
// `arguments` are the program's arguments without the program itself.
QString startDocumentArgument(const QStringList &arguments);

// What the program can open; a kind without an opener is not part of this
// version, which the user is told.
struct StartDocumentOpeners {
    std::function<void(const QString &path)> offer;
    std::function<void(const QString &path)> proforma;
    std::function<void(const QString &path)> updatePackage;
};

// Hands the document to the opener of its kind. A missing file ("\"%s\"
// bulunamadı."), an unknown kind or a kind without an opener is reported
// through dialogs().
void openStartDocument(const QString &path, const StartDocumentOpeners &openers);
