/*
 * Builds the proforma header form on RegisterHeaderDialog: three line fields and the notes, all
 * written to the row when it is saved, plus the "&Yükle" button, shown only when withLoad is set.
 */
#include "offers/ui/proformaheaderdialog.h"
#include "foundation/text.h"

#include "foundation/store/store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

ProformaHeaderDialog::ProformaHeaderDialog(StoreTable *table, const QString &caption, bool withLoad,
                                           QWidget *parent)
    : RegisterHeaderDialog(table, u"TFPROEDIT"_s, caption, parent)
{
    setProperty("helpContext", 80);

    // Text typed here reaches the row when it is saved.
    trackingCodeEdit = addField("edTakip", "TAKIPKODU", 25, Writes::OnSave);
    customerEdit = addField("edMusteri", "ADSOYAD", 50, Writes::OnSave);
    descriptionEdit = addField("edTanim", "TANIM", 50, Writes::OnSave);
    addNotes(Writes::OnSave);
    notesEdit->setMaximumHeight(140);
    notesEdit->installEventFilter(this);

    loadButton = new QPushButton(u"&Yükle"_s, this);
    loadButton->setObjectName(u"btnYukle"_s);
    loadButton->setToolTip(u"Kayıtlı bir proformayı aç"_s);
    loadButton->setVisible(withLoad);
    connect(loadButton, &QPushButton::clicked, this, &ProformaHeaderDialog::loadClicked);

    // The form rows appear in this order, and the load button is handed to the base's layout
    // beside the others.
    finishLayout({{u"Takip Kodu :"_s, trackingCodeEdit},
                  {u"Müşteri :"_s, customerEdit},
                  {u"Tanım :"_s, descriptionEdit},
                  {u"Açıklama :"_s, notesEdit},
                  {u"Değişim :"_s, changedLabel}},
                 loadButton);
}

void ProformaHeaderDialog::loadClicked()
{
    // A row still in edit state is cancelled before the dialog ends with LoadResult, so no pending
    // edit outlives the load request.
    if (table() && table()->isEditing())
        table()->cancel();
    finish(LoadResult);
}
