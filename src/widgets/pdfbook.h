#pragma once

// Several printed documents bound into one PDF file: A4 portrait, each
// document with its own margins, header and footer, the page numbers running
// through the whole file, the fonts embedded, a title and an author.

#include "widgets/printservice.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct PdfProperties {
    QString title;
    QString author;
};

// The PDF of the documents, one after the other, each starting on a new page.
// The header and footer of a page see its number in the whole file and the
// file's page count. Empty when there is no page at all.
QByteArray pdfBook(const QList<PrintDocument> &documents, const PdfProperties &properties);

// Writes pdfBook() to `path` atomically: on failure nothing is left at `path`
// (an older file stays whole) and `error` gets a Turkish reason.
bool writePdfBook(const QString &path, const QList<PrintDocument> &documents,
                  const PdfProperties &properties, QString *error = nullptr);

// The PDF with `author` (and `title`) in its document information, added as an
// incremental update so that the bytes before it stay as they were. Returns
// the input unchanged when it has no trailer to extend.
QByteArray withDocumentInfo(const QByteArray &pdf, const PdfProperties &properties);
