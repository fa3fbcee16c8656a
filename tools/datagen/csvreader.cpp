/*
 * Turns comma-separated text into a CsvTable. parseCsv walks the text one character at a time,
 * tracking quotes, fields and records. The first non-blank record becomes the trimmed header, and
 * every later record must have the same number of fields. readCsv reads a file, strips a UTF-8
 * byte order mark and passes the text to parseCsv, with only the file name used in messages.
 */
#include "csvreader.h"

#include <QFile>
#include <QFileInfo>

// Linear scan of the header; when two columns share a name, the first one wins.
int CsvTable::column(const QString &name) const
{
    for (int i = 0; i < header.size(); ++i)
        if (header[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The table is reset first, so a failure partway through leaves only the records accepted before
// the bad one.
bool parseCsv(const QString &text, const QString &fileName, CsvTable *table, QString *error)
{
    *table = CsvTable();
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool fieldStarted = false;
    int line = 1;
    // line counts every newline, including those inside quoted fields. recordLine keeps the line
    // where the current record began, so a multi-line record is reported and stored under its
    // first line.
    int recordLine = 1;

    auto fail = [&](const QString &what) {
        if (error)
            *error = QString("%1, satır %2: %3").arg(fileName).arg(line).arg(what);
        return false;
    };
    auto endRecord = [&]() -> bool {
        record << field;
        field.clear();
        fieldStarted = false;
        // A record holding one empty or whitespace-only field is an empty line and is skipped,
        // even before the header. A line of bare commas is not blank and must still match the
        // header.
        const bool blank = record.size() == 1 && record[0].trimmed().isEmpty();
        if (!blank) {
            if (table->header.isEmpty()) {
                for (QString &h : record)
                    h = h.trimmed();
                table->header = record;
            } else if (record.size() != table->header.size()) {
                line = recordLine;
                return fail(QString("%1 alan bekleniyordu, %2 alan var.")
                                .arg(table->header.size())
                                .arg(record.size()));
            } else {
                table->rows << record;
                table->lines << recordLine;
            }
        }
        record.clear();
        return true;
    };

    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one literal quote: "a""b" yields a"b,
                // while a single quote closes the field.
                if (i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                // Carriage returns are dropped inside quotes too, so embedded line breaks always
                // come out as a plain newline.
                if (c != '\r')
                    field += c;
            }
            continue;
        }
        if (c == '"') {
            // Only whitespace may come before an opening quote; clearing the field discards that
            // whitespace.
            if (fieldStarted && !field.trimmed().isEmpty())
                return fail("Tırnak işareti alanın ortasında.");
            field.clear();
            inQuotes = true;
            fieldStarted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
            fieldStarted = false;
        } else if (c == '\n') {
            if (!endRecord())
                return false;
            ++line;
            recordLine = line;
        } else if (c != '\r') {
            field += c;
            fieldStarted = true;
        }
    }
    if (inQuotes)
        return fail("Kapanmamış tırnak işareti.");
    // A last record without a trailing newline is still ended. After a final newline nothing is
    // pending, so no empty extra record appears.
    if (fieldStarted || !record.isEmpty())
        if (!endRecord())
            return false;
    if (table->header.isEmpty())
        return fail("Başlık satırı yok.");
    return true;
}

bool readCsv(const QString &path, CsvTable *table, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QString("%1 okunamadı: %2").arg(path, f.errorString());
        return false;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return parseCsv(QString::fromUtf8(bytes), QFileInfo(path).fileName(), table, error);
}
