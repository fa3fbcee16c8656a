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
    edTakip = addField("edTakip", "TAKIPKODU", 25, Writes::AsTyped);
    edMusteri = addField("edMusteri", "ADSOYAD", 50, Writes::AsTyped);
    edBoyut = addField("edBoyut", "BOYUTLAR", 20, Writes::AsTyped);
    edTanim = addField("edTanim", "TANIM", 50, Writes::AsTyped);
    addNotes(Writes::AsTyped);

    finishLayout({{u("Takip Kodu :"), edTakip},
                  {u("Müşteri :"), edMusteri},
                  {u("Havuz Boyutu :"), edBoyut},
                  {u("Tanım :"), edTanim},
                  {u("Açıklama :"), mmAciklama},
                  {u("Değişim :"), lblDegisim}},
                 nullptr);
}
