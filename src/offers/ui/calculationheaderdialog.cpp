#include "offers/ui/calculationheaderdialog.h"
#include "foundation/text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

// Builds the header form of a calculations register row on RegisterHeaderDialog: four line edits
// bound to the TAKIPKODU, ADSOYAD, BOYUTLAR and TANIM columns, the notes field and the change
// label. Every field writes to the row as it is typed. The edits must exist before finishLayout,
// which lays them out as labelled rows in the listed order.
CalculationHeaderDialog::CalculationHeaderDialog(StoreTable *table, const QString &caption,
                                                 QWidget *parent)
    : RegisterHeaderDialog(table, u"TFHESAPEDIT"_s, caption, parent)
{
    setProperty("helpContext", 500);
    // Text typed here reaches the row at once.
    trackingCodeEdit = addField("edTakip", "TAKIPKODU", 25, Writes::AsTyped);
    customerEdit = addField("edMusteri", "ADSOYAD", 50, Writes::AsTyped);
    sizeEdit = addField("edBoyut", "BOYUTLAR", 20, Writes::AsTyped);
    descriptionEdit = addField("edTanim", "TANIM", 50, Writes::AsTyped);
    addNotes(Writes::AsTyped);

    finishLayout({{u"Takip Kodu :"_s, trackingCodeEdit},
                  {u"Müşteri :"_s, customerEdit},
                  {u"Havuz Boyutu :"_s, sizeEdit},
                  {u"Tanım :"_s, descriptionEdit},
                  {u"Açıklama :"_s, notesEdit},
                  {u"Değişim :"_s, changedLabel}},
                 nullptr);
}
