#pragma once

#include <QString>
#include <QStringList>
#include <QList>
#include <QPointF>
#include <QVariant>

#include <optional>

// How the core talks to the user: messages, questions and file choices. The
// program implements it with Qt windows (QtDialogs); tests use the scripted
// fake of the test support library.
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    virtual void showInfo(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    virtual Answer askYesNoCancel(const QString &text) = 0;

    // Returns no value when the user cancels.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &initial) = 0;
    // `filter` uses the "Description|*.ext;*.ext2|..." form of the system.
    virtual std::optional<QString> openFile(const QString &caption, const QString &startFolder,
                                            const QString &filter) = 0;
    virtual std::optional<QString> saveFile(const QString &caption, const QString &startPath,
                                            const QString &filter,
                                            const QString &defaultExtension) = 0;
    virtual std::optional<QString> chooseFolder(const QString &caption, const QString &prompt,
                                                const QString &startFolder) = 0;
};

// A list of candidates shown to the user (the catalogue products that fit an
// equipment role) in one of the four selector windows; returns the chosen row
// or none. The core fills the rows already formatted and sorted by `sortKey`;
// the window may re-sort them (column click or the "Sıralama " list) but always
// answers with an index into `rows` as given.
class Selector {
public:
    // Which selector window: the general one ("Genel Seçim", captioned with the
    // title), the pump, filter or heater selector.
    enum class Kind { General, Pump, Filter, Heater };

    struct Request {
        Kind kind = Kind::General;
        // The window caption ("Pompa Seçimi", ... or the general selector's title).
        QString caption;
        // Column captions, left to right ("Kod", "Eleman", "Fiyat", ...).
        QStringList columns;
        // Items of the "Sıralama " drop-down, one per column, in column order
        // (mostly the captions; some windows spell a few differently). The list
        // starts on its last item.
        QStringList sortItems;
        // Cell texts of each row, one per column, already formatted ("#,##0.00",
        // "SOR", " m²", the pump's " (+ % 25)", ...).
        QList<QStringList> rows;
        // Product code (`KOD`) of each row: the HTML pane shows its catalogue page.
        QStringList codes;
        // Group id of each row: "Seçili Ürünün &Grubu" opens that group's page.
        QList<int> groupIds;
        // Sort value of each cell, one per column: a QString compares as text, a
        // number (double) as a number. The pump's flow column holds the excess
        // percentage, so it sorts by the excess.
        QList<QVariantList> sortValues;
        // Current sort key: a signed 1-based column number, positive ascending.
        // The rows arrive sorted by it.
        int sortKey = 1;
        // Columns whose cells are numbers (shown right-aligned).
        QList<bool> numericColumns;
        // Pump selector: the required flow (m³/h) the excess percentages refer to.
        double requiredFlow = 0;
        // Pump selector: the plant's system curve, head (y, mSS) against total
        // flow (x, m³/h), in order of rising flow; empty when unknown.
        QList<QPointF> systemCurve;
        // Row selected when the window opens (the slot's current product, else 0).
        int currentRow = -1;
        // How the catalogue pages of the HTML pane are built: language (0 Turkish,
        // 1 English) and whether export prices are shown.
        int language = 0;
        bool exportPrices = false;
    };
    virtual ~Selector() = default;
    virtual std::optional<int> choose(const Request &request) = 0;
};

// The selector the core uses: the program installs its selector windows at
// start; headless tools get one that chooses nothing; tests install a
// scripted one.
Selector &selector();
void setSelector(Selector *s);

// The dialogs the core uses when no caller passed its own: the program installs
// its Qt implementation at start; tools and tests install theirs.
Dialogs &dialogs();
void setDialogs(Dialogs *d);
