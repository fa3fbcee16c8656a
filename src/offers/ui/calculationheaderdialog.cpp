#include "offers/ui/calculationheaderdialog.h"
#include "foundation/text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

CalculationHeaderDialog::CalculationHeaderDialog(StoreTable *table, const QString &caption,
                                                 QWidget *parent)
    : RegisterHeaderDialog(table, u("TFHESAPEDIT"), caption, parent)
{
    setProperty("helpContext", 500);
    // Text typed here reaches the row at once.
    trackingCodeEdit = addField("edTakip", "TAKIPKODU", 25, Writes::AsTyped);
    customerEdit = addField("edMusteri", "ADSOYAD", 50, Writes::AsTyped);
    sizeEdit = addField("edBoyut", "BOYUTLAR", 20, Writes::AsTyped);
    descriptionEdit = addField("edTanim", "TANIM", 50, Writes::AsTyped);
    addNotes(Writes::AsTyped);

    finishLayout({{u("Takip Kodu :"), trackingCodeEdit},
                  {u("Müşteri :"), customerEdit},
                  {u("Havuz Boyutu :"), sizeEdit},
                  {u("Tanım :"), descriptionEdit},
                  {u("Açıklama :"), notesEdit},
                  {u("Değişim :"), changedLabel}},
                 nullptr);
}
