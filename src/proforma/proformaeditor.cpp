/*
 * Holds one proforma being edited, together with its register-row number and file, and keeps a
 * rendered report in step with it. Each edit changes m_doc, marks the document modified and calls
 * rebuild, which renders through buildProformaReport and emits reportChanged. A RebuildGuard on
 * the stack defers those calls, so a multi-step change renders once when the last guard ends.
 * Saving first ensures a register row, then the month folder, then the row fields, and last the
 * file. confirmLeave removes a register row that was created but never saved. Prices are kept in
 * euro and converted through the document's price settings.
 */
#include "proforma/proformaeditor.h"

#include "foundation/cp1254.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/schema.h"
#include "foundation/store/sqlitedb.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/exchangefile.h"
#include "offers/lineitems.h"
#include "platform/atomicfile.h"
#include "poolcalc/prices.h"
#include "offers/registers.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace proforma
{

ProformaEditor::ProformaEditor(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(dataFolder), m_local(LocalCurrency::fromSelectionFile(dataFolder))
{
    m_env.dataFolder = dataFolder;
    m_doc.date = QDate::currentDate();
}

void ProformaEditor::setModified(bool modified)
{
    // Emits only on an actual change, so listeners see each transition once.
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

QString ProformaEditor::caption() const
{
    return m_file.isEmpty() ? u"PROFORMA (Yeni)"_s
                            : u"PROFORMA ("_s + QDir::toNativeSeparators(m_file) + u")"_s;
}

void ProformaEditor::setEnglish(bool english)
{
    // The wording flag is reset to match the language, which drops any earlier separate choice.
    m_english = english;
    m_wordsTurkish = !english;
}

ProformaEditor::RebuildGuard::RebuildGuard(ProformaEditor &editor) : m_editor(editor)
{
    // Guards nest: the counter tracks live guards, and only the end of the outermost one runs
    // rebuild, and only if a rebuild was requested in the meantime.
    ++m_editor.m_guards;
}

ProformaEditor::RebuildGuard::~RebuildGuard()
{
    if (--m_editor.m_guards == 0 && m_editor.m_pending)
        m_editor.rebuild();
}

void ProformaEditor::rebuild()
{
    // Inside a guard the request is only recorded, and the guard's destructor carries it out.
    if (m_guards > 0) {
        m_pending = true;
        return;
    }
    m_pending = false;
    ProformaReportOptions o;
    o.english = m_english;
    o.wordsTurkish = m_wordsTurkish;
    o.local = m_local;
    m_report = buildProformaReport(m_doc, o, m_env);
    Q_EMIT reportChanged();
}

ProformaReport ProformaEditor::printReport() const
{
    // A separate print-mode rendering that is neither stored nor announced, so the screen report
    // stays as it is.
    ProformaReportOptions o;
    o.printMode = true;
    o.english = m_english;
    o.wordsTurkish = m_wordsTurkish;
    o.local = m_local;
    return buildProformaReport(m_doc, o, m_env);
}

void ProformaEditor::fillFromRegisterRow(const StoreTable &row)
{
    // The guard turns the rebuild at the end into one deferred rebuild at return.
    RebuildGuard guard(*this);
    // A default document supplies the discount defaults. Currency, rates and the other pricing
    // flags keep their previous values.
    const ProformaDocument defaults;
    m_doc.items.clear();
    m_doc.lines.clear();
    m_doc.customer = row.text(u"ADSOYAD"_s);
    m_doc.trackingCode = row.text(u"TAKIPKODU"_s).left(ProformaDocument::kTrackingCodeLength);
    m_doc.phone.clear();
    m_doc.fax.clear();
    m_doc.address.clear();
    m_doc.firstNote.clear();
    m_doc.lastNote.clear();
    m_doc.date = QDate::currentDate();
    m_doc.discountMode = defaults.discountMode;
    m_doc.discount = defaults.discount;
    m_doc.discountKind = defaults.discountKind;
    // The row already exists, so save reuses it, and m_neverSaved lets confirmLeave remove the row
    // if the user leaves without saving.
    m_number = row.value(u"NUM"_s).toInt();
    m_neverSaved = true;
    m_file.clear();
    setModified(false);
    Q_EMIT captionChanged(caption());
    rebuild();
}

bool ProformaEditor::loadFile(const QString &path, int number)
{
    RebuildGuard guard(*this);
    ProformaDocument read;
    const ProformaLoad result = loadProformaFile(path, read);
    // On these two results the current document, number and file stay untouched.
    if (result == ProformaLoad::Missing || result == ProformaLoad::Refused) {
        dialogs().showInfo(proformaLoadMessage(result, path));
        return false;
    }
    m_doc = read;
    m_number = number;
    m_neverSaved = false;
    m_file = path;
    setModified(false);
    Q_EMIT captionChanged(caption());
    rebuild();
    // A damaged file is still loaded. This error shows before the guard's deferred rebuild runs at
    // return.
    if (result == ProformaLoad::Damaged)
        dialogs().showError(proformaLoadMessage(result, path));
    return true;
}

bool ProformaEditor::save(StoreTable &t, const QDate &today, const QString &preparer)
{
    if (!t.isOpen() && !t.open()) {
        dialogs().showError(t.lastError().message);
        return false;
    }
    // 1. The register row, appended when the proforma has none.
    if (m_number <= 0 || !t.locate(u"NUM"_s, m_number)) {
        if (!offers::appendRegisterRow(offers::RegisterKind::Proformas, t, m_dataFolder))
            return false;
        // Both dates are set only for a new row. An existing row keeps its TARIH, which then
        // decides the folder and the file name.
        t.setValue(u"TARIH"_s, today);
        t.setValue(u"DTARIH"_s, today);
        if (!t.post()) {
            t.cancel();
            return false;
        }
        m_number = t.value(u"NUM"_s).toInt();
    }
    // 2. The month folder with its parents.
    const QDate date = t.value(u"TARIH"_s).toDate();
    const QString folder = offers::registerFolder(offers::RegisterKind::Proformas, date, m_dataFolder);
    if (!ensureFolder(folder)) {
        dialogs().showInfo(u"Klasör oluşturma hatası."_s);
        return false;
    }
    // 3. The row's fields.
    if (!t.edit())
        return false;
    t.setValue(u"HAZIRLAYAN"_s, preparer);
    t.setValue(u"DTARIH"_s, today);
    // Uses Turkish upper-casing rules.
    t.setValue(u"ADSOYAD"_s, toTurkishUpper(m_doc.customer));
    t.setValue(u"TAKIPKODU"_s, toTurkishUpper(m_doc.trackingCode));
    if (!t.post()) {
        t.cancel();
        return false;
    }
    // 4. The file, written whole and then put in place of the old one.
    const QString path = proformaFilePath(m_number, date, t.text(u"DEZSIS"_s), m_dataFolder);
    if (!offers::mayWriteRegisterFile(path, m_file))
        return false;
    QString reason;
    if (!writeProformaFile(path, m_doc, &reason)) {
        dialogs().showError(
            u"\"%1\" dosyası yazılamadı.\r\n\r\n%2"_s.arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    // m_file changes only after a successful write, and every earlier failure leaves the modified
    // flag set.
    m_file = path;
    Q_EMIT captionChanged(caption());
    // 5. Saved.
    setModified(false);
    m_neverSaved = false;
    dialogs().showInfo(u"%1 klasörüne\r\n\r\n%2\r\n\r\nolarak kaydedildi."_s.arg(
        QDir::toNativeSeparators(folder), QFileInfo(path).fileName()));
    return true;
}

bool ProformaEditor::confirmLeave(StoreTable &table)
{
    // Removes the register row only when it was created for this proforma and no file was ever
    // written for it.
    const auto dropNeverSaved = [&] {
        if (m_neverSaved && m_number > 0 && table.locate(u"NUM"_s, m_number))
            table.remove();
    };
    if (m_modified) {
        switch (dialogs().askYesNoCancel(
            u"Verilerde değişiklik yaptınız. Kaydetmek ister misiniz?"_s)) {
        case Dialogs::Answer::Yes:
            // The save result decides whether leaving goes on: false keeps the editor open.
            return save(table);
        case Dialogs::Answer::No:
            dropNeverSaved();
            return true;
        case Dialogs::Answer::Cancel:
            return false;
        }
    }
    // Leaving an unmodified editor also drops a never-saved row.
    dropNeverSaved();
    return true;
}

QString ProformaEditor::exportPath() const
{
    if (m_file.isEmpty())
        return {};
    const QFileInfo info(m_file);
    // "dir/P12.pro" gives "dir/P12_proforma.html" in the same folder; completeBaseName keeps every
    // part before the last dot.
    return info.dir().filePath(info.completeBaseName() + u"_proforma.html"_s);
}

bool ProformaEditor::exportReport()
{
    if (m_file.isEmpty()) {
        dialogs().showInfo(
            u"Lütfen öncelikle \"Kaydet\" düğmesini kullanarak çalışmanızı kaydediniz."_s);
        return false;
    }
    const ProformaReport r = printReport();
    const QString path = exportPath();
    QString reason;
    // Lines are joined by CRLF with no break after the last one, then encoded and written
    // atomically.
    if (!writeFileAtomically(path, cp1254::encode(r.lines.join(u"\r\n"_s)), &reason)) {
        dialogs().showError(
            u"\"%1\" dosyası yazılamadı.\r\n\r\n%2"_s.arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    dialogs().showInfo(u"Proforma fatura\r\n\r\n%1\r\n\r\nadıyla kaydedildi."_s.arg(
        QDir::toNativeSeparators(path)));
    // The export used its own print-mode report, so the screen report is rendered again
    // afterwards.
    rebuild();
    return true;
}

EquipmentSlot ProformaEditor::entryFrom(const CatalogueLine &p, double quantity) const
{
    EquipmentSlot s;
    s.productCode = p.code;
    s.quantity = quantity;
    s.unit = p.unit;
    s.description = p.name;
    // The export price is taken when the document is set to export prices.
    s.unitPrice = m_doc.exportPrices ? p.exportPrice : p.price;
    s.vatRate = p.vatRate;
    s.weight = p.weight;
    s.volume = p.volume;
    s.minimumQuantity = p.minimumQuantity;
    s.parameter = p.parameter;
    return s;
}

bool ProformaEditor::stepDone(int step) const
{
    const auto any = [this](auto test) {
        return std::any_of(m_doc.items.cbegin(), m_doc.items.cend(), test);
    };
    // Steps 2–5 hold when at least one entry of the matching kind exists, or for step 5 when at
    // least one other line exists. Step 1 is always done, and any other number is not.
    switch (step) {
    case 1:
        return true;
    case 2: // a product-list entry, or its copy under a group name of the user's
        return any([](const EquipmentSlot &e) {
            return e.kind == EquipmentSlot::kFinderItem ||
                   (e.kind == EquipmentSlot::kUserItem && !e.productCode.isEmpty());
        });
    case 3:
        return any([](const EquipmentSlot &e) { return e.kind == EquipmentSlot::kGroupTreeItem; });
    case 4:
        return any([](const EquipmentSlot &e) {
            return e.kind == EquipmentSlot::kUserItem && e.productCode.isEmpty();
        });
    case 5:
        return !m_doc.lines.isEmpty();
    default:
        return false;
    }
}

bool ProformaEditor::hasProduct(const QString &code) const
{
    // An empty code never matches, so entries without a code never count as duplicates.
    for (const EquipmentSlot &s : m_doc.items)
        if (!code.isEmpty() && s.productCode == code)
            return true;
    return false;
}

bool ProformaEditor::addProduct(const CatalogueLine &product, double quantity,
                                const QString &groupCode)
{
    EquipmentSlot s = entryFrom(product, quantity);
    // The first addition of a code becomes kind 'g' under the given group. A repeat becomes a user
    // item under group "Z", named by the user.
    if (!hasProduct(product.code)) {
        s.kind = quint8('g');
        s.groupCode = groupCode;
    } else {
        if (!dialogs().askYesNo(u"Seçtiğiniz eleman daha önce listeye eklemiş. Yeni bir gruba "
                                "eklemek ister misiniz?"_s))
            return false;
        const std::optional<QString> typed =
            dialogs().inputText(u"Grup Adı Girişi"_s, u"Grup Adı"_s, QString());
        if (!typed)
            return false;
        // The typed name is trimmed, double blanks are replaced by one, and it is upper-cased; an
        // empty result cancels the addition.
        const QString name = toTurkishUpper(replaceAll(typed->trimmed(), u"  "_s, u" "_s));
        if (name.isEmpty())
            return false;
        s.kind = EquipmentSlot::kUserItem;
        s.groupCode = u"Z"_s;
        s.groupName = name;
    }
    m_doc.items.append(s);
    setModified(true);
    rebuild();
    return true;
}

bool ProformaEditor::addGroupItem(const CatalogueLine &product, double quantity,
                                  const QString &unit, double vatRate)
{
    // Unlike addProduct, a code already in the list is refused outright.
    if (hasProduct(product.code)) {
        dialogs().showInfo(
            u"Seçtiğiniz eleman daha önce listeye eklemiş. Lütfen kontrol ediniz."_s);
        return false;
    }
    EquipmentSlot s = entryFrom(product, quantity);
    s.kind = quint8('h');
    // The caller's unit and VAT rate replace the catalogue's.
    s.unit = unit;
    s.vatRate = vatRate;
    m_doc.items.append(s);
    setModified(true);
    rebuild();
    return true;
}

bool ProformaEditor::addUserItem(const QString &description, double quantity, const QString &unit,
                                 double typedPrice, double vatRate)
{
    // Blank descriptions and zero or negative quantities or prices are rejected silently.
    if (description.trimmed().isEmpty() || quantity <= 0 || typedPrice <= 0)
        return false;
    EquipmentSlot s;
    s.kind = EquipmentSlot::kUserItem;
    s.groupCode = u"Z"_s;
    // Description is cut to 250 characters and unit to 10.
    s.description = description.left(250);
    s.quantity = quantity;
    s.unit = unit.left(10);
    s.vatRate = vatRate;
    // The typed price goes through the price settings into the stored euro price.
    s.unitPrice = m_doc.priceSettings(m_local).storeTypedPrice(typedPrice);
    m_doc.items.append(s);
    setModified(true);
    rebuild();
    return true;
}

ProformaEditor::EntryValues ProformaEditor::entryValues(int index) const
{
    // Expects an index within the item list.
    const EquipmentSlot &s = m_doc.items.at(index);
    EntryValues v;
    v.vatRate = s.vatRate;
    v.price = displayPrice(s.unitPrice);
    v.quantity = s.quantity;
    v.unit = s.unit;
    v.discount = s.discount;
    v.discountKind = s.discountKind;
    v.weight = s.weight;
    v.volume = s.volume;
    return v;
}

void ProformaEditor::setEntryValues(int index, const EntryValues &v)
{
    EquipmentSlot &s = m_doc.items[index];
    // When a discount message comes back, the dialog shows it and none of the values are stored.
    if (const QString message = offers::discountAboveLineMessage(
            v, m_doc.priceSettings(m_local).decimals(), s.minimumQuantity);
        !message.isEmpty()) {
        dialogs().showInfo(message);
        return;
    }
    s.vatRate = v.vatRate;
    bool ok = true;
    const double euro = m_doc.priceSettings(m_local).euroPrice(v.price, &ok);
    // When conversion fails, the old euro price stays, but the other values below are still
    // stored.
    if (ok)
        s.unitPrice = euro;
    else
        dialogs().showInfo(offers::conversionRateMessage());
    s.quantity = v.quantity;
    s.unit = v.unit.left(10);
    s.discount = v.discount;
    // Any kind outside 0..1 is clamped: 5 becomes 1 and -3 becomes 0.
    s.discountKind = quint8(qBound(0, v.discountKind, 1));
    s.weight = v.weight;
    s.volume = v.volume;
    setModified(true);
    rebuild();
}

bool ProformaEditor::deleteEntry(int index)
{
    // An out-of-range index is ignored without a question.
    if (index < 0 || index >= m_doc.items.size())
        return false;
    if (!dialogs().askYesNo(m_doc.items.at(index).description + u"\r\n\r\n"_s +
                            u"Sileceğinizden emin misiniz?"_s))
        return false;
    m_doc.items.removeAt(index);
    setModified(true);
    rebuild();
    return true;
}

void ProformaEditor::togglePageBreak(int index)
{
    if (index < 0 || index >= m_doc.items.size())
        return;
    EquipmentSlot &s = m_doc.items[index];
    // Flips between 0 and 1.
    s.pageBreak = s.pageBreak ? 0 : 1;
    setModified(true);
    rebuild();
}

double ProformaEditor::displayPrice(double euroPrice) const
{
    return m_doc.priceSettings(m_local).displayPrice(euroPrice);
}

ProformaEditor::LineFields ProformaEditor::lineFields(int row) const
{
    // A row outside the list gives the default fields of a new line.
    const bool existing = row >= 0 && row < m_doc.lines.size();
    const offers::LineItem l = offers::lineItemOf(existing ? m_doc.lines.at(row) : lineItemDefaults());
    return {l.description, offers::lineEditValuesOf(l, displayPrice(l.unitPrice))};
}

void ProformaEditor::storeLine(int row, const QString &description, const EntryValues &v)
{
    const bool existing = row >= 0 && row < m_doc.lines.size();
    if (const QString message =
            offers::discountAboveLineMessage(v, m_doc.priceSettings(m_local).decimals());
        !message.isEmpty()) {
        dialogs().showInfo(message);
        return;
    }
    bool ok = true;
    const double euro = m_doc.priceSettings(m_local).euroPrice(v.price, &ok);
    if (!ok)
        dialogs().showInfo(offers::conversionRateMessage());
    QVariantMap l = existing ? m_doc.lines.at(row) : lineItemDefaults();
    l.insert(u"TANIM"_s, description);
    // When conversion fails, an existing line keeps its FIYAT and a new line gets 0.
    if (ok || !existing)
        l.insert(u"FIYAT"_s, ok ? euro : 0.0);
    l.insert(u"MIKTAR"_s, v.quantity);
    l.insert(u"BIRIM"_s, v.unit);
    l.insert(u"KDV"_s, v.vatRate);
    l.insert(u"INDIRIM"_s, v.discount);
    l.insert(u"INDTUR"_s, v.discountKind);
    l.insert(u"AGIRLIK"_s, v.weight);
    l.insert(u"HACIM"_s, v.volume);
    // An existing row is replaced in place; any other row number appends a new line.
    if (existing)
        m_doc.lines[row] = l;
    else
        m_doc.lines.append(l);
    setModified(true);
    rebuild();
}

QString ProformaEditor::priceCaption() const
{
    return offers::priceCaption(m_doc.priceSettings(m_local));
}

int ProformaEditor::changePrices(const PriceChange &c)
{
    int count = 0;
    for (EquipmentSlot &s : m_doc.items) {
        // Only priced entries are considered, while every other line whose price qualifies is
        // changed.
        if (ProformaDocument::isPriced(s) && c.qualifies(s.unitPrice)) {
            s.unitPrice = c.changed(s.unitPrice);
            ++count;
        }
    }
    for (QVariantMap &l : m_doc.lines) {
        const double price = l.value(u"FIYAT"_s).toDouble();
        if (c.qualifies(price)) {
            l.insert(u"FIYAT"_s, c.changed(price));
            ++count;
        }
    }
    // With nothing changed, the document stays unmodified and no rebuild runs.
    if (count > 0) {
        setModified(true);
        rebuild();
    }
    return count;
}

QString ProformaEditor::handleLink(const ReportLink &link)
{
    // However many rebuilds the cases below request, the guard runs one when the method returns.
    RebuildGuard guard(*this);
    switch (link.kind) {
    case ReportLink::ToggleWords:
        toggleWords();
        rebuild();
        return {};
    case ReportLink::PageBreak:
        // This is the only case that returns link.anchor() instead of an empty string.
        togglePageBreak(link.index);
        return link.anchor();
    case ReportLink::DeleteEntry:
        deleteEntry(link.index);
        rebuild();
        return {};
    default:
        return {};
    }
}

} // namespace proforma
