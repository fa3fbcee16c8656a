#pragma once

// A PDF file read back with poppler's tools (poppler-utils): its document
// information, its fonts and its text, as a reader of the file would see them.

#include <QMap>
#include <QString>
#include <QStringList>

struct PdfReadBack {
    bool ok = false;             // every tool ran and succeeded
    QString error;               // why not
    QMap<QString, QString> info; // pdfinfo: "Pages", "Page size", "Title", "Author", ...
    QStringList fonts;           // pdffonts: one line per font, without the heading
    QStringList fontsNotEmbedded;
    QStringList pages;           // pdftotext: the text of each page (ligatures unfolded)

    int pageCount() const { return info.value(QStringLiteral("Pages")).toInt(); }
    QString text() const { return pages.join(QLatin1Char('\n')); }
};

// Whether pdfinfo, pdffonts and pdftotext are installed.
bool popplerInstalled();
PdfReadBack readPdf(const QString &path);
