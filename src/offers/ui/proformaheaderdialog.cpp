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
    trackingCodeEdit = addField("edTakip", "TAKIPKODU", 25, Writes::OnSave);
    customerEdit = addField("edMusteri", "ADSOYAD", 50, Writes::OnSave);
    descriptionEdit = addField("edTanim", "TANIM", 50, Writes::OnSave);
    addNotes(Writes::OnSave);
    notesEdit->setMaximumHeight(140);
    notesEdit->installEventFilter(this);

    loadButton = new QPushButton(u("&Yükle"), this);
    loadButton->setObjectName(u("btnYukle"));
    loadButton->setToolTip(u("Kayıtlı bir proformayı aç"));
    loadButton->setVisible(withLoad);
    connect(loadButton, &QPushButton::clicked, this, &ProformaHeaderDialog::loadClicked);

    finishLayout({{u("Takip Kodu :"), trackingCodeEdit},
                  {u("Müşteri :"), customerEdit},
                  {u("Tanım :"), descriptionEdit},
                  {u("Açıklama :"), notesEdit},
                  {u("Değişim :"), changedLabel}},
                 loadButton);
}

void ProformaHeaderDialog::loadClicked()
{
    if (table() && table()->isEditing())
        table()->cancel();
    finish(LoadResult);
}
