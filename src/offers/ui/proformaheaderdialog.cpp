#include "offers/ui/proformaheaderdialog.h"
#include "foundation/text.h"

#include "foundation/store/store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

ProformaHeaderDialog::ProformaHeaderDialog(StoreTable *table, const QString &caption, bool withLoad,
                                           QWidget *parent)
    : RegisterHeaderDialog(table, u("TFPROEDIT"), caption, parent)
{
    setProperty("helpContext", 80);

    // Text typed here reaches the row when it is saved.
    edTakip = addField("edTakip", "TAKIPKODU", 25, Writes::OnSave);
    edMusteri = addField("edMusteri", "ADSOYAD", 50, Writes::OnSave);
    edTanim = addField("edTanim", "TANIM", 50, Writes::OnSave);
    addNotes(Writes::OnSave);
    mmAciklama->setMaximumHeight(140);
    mmAciklama->installEventFilter(this);

    btnYukle = new QPushButton(u("&Yükle"), this);
    btnYukle->setObjectName(u("btnYukle"));
    btnYukle->setToolTip(u("Kayıtlı bir proformayı aç"));
    btnYukle->setVisible(withLoad);
    connect(btnYukle, &QPushButton::clicked, this, &ProformaHeaderDialog::btnYukleClick);

    finishLayout({{u("Takip Kodu :"), edTakip},
                  {u("Müşteri :"), edMusteri},
                  {u("Tanım :"), edTanim},
                  {u("Açıklama :"), mmAciklama},
                  {u("Değişim :"), lblDegisim}},
                 btnYukle);
}

void ProformaHeaderDialog::btnYukleClick()
{
    if (table() && table()->isEditing())
        table()->cancel();
    finish(LoadResult);
}
