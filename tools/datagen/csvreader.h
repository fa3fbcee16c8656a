#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A comma-separated table as written by spreadsheet programs: UTF-8, first
// line the column names, fields that hold commas, quotes or line breaks
// enclosed in double quotes (a quote inside written twice).
struct CsvTable {
    QStringList header;
    QList<QStringList> rows; // every row has as many fields as the header
    QList<int> lines;        // line number of each row in the file, for messages

    int column(const QString &name) const; // case-insensitive, -1 when missing
};

// Reads `path`; on a malformed file returns false with a Turkish message that
// names the file and the line.
bool readCsv(const QString &path, CsvTable *table, QString *error);
bool parseCsv(const QString &text, const QString &fileName, CsvTable *table, QString *error);
