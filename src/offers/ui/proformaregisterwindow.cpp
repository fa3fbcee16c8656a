/*
 * Extends RegisterWindow for proformas, using the column list without BOYUTLAR, with a filter on
 * proformas that have an order file and a button that shows that file. Toggling the filter sets
 * the model's flag and rebuilds the rows. The button is enabled only for a listed row whose order
 * file exists. Importing and ending the window turn the filter off.
 */
#include "offers/ui/proformaregisterwindow.h"

#include "foundation/cp1254.h"
#include "foundation/text.h"
#include "offers/ui/proformaheaderdialog.h"
#include "offers/ui/registermodel.h"
#include "widgets/htmlviewer.h"
#include "widgets/htmlwindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

ProformaRegisterWindow::ProformaRegisterWindow(StoreTable *table, HeaderEditor headerEditor,
                                               QWidget *parent)
    : RegisterWindow(offers::RegisterKind::Proformas, table, registerColumns(false),
                     std::move(headerEditor), parent)
{
    setObjectName(u"TFPRODOSYA"_s);
    setWindowTitle(u"PROFORMA FATURALAR"_s);
    setProperty("helpContext", 80);

    onlyOrderedBox = new QCheckBox(u"Sadece siparişi olanlar"_s, this);
    onlyOrderedBox->setObjectName(u"cbSiparisli"_s);
    showOrderButton = new QPushButton(u"Sipariş Göster"_s, this);
    showOrderButton->setObjectName(u"btnSiparisGoster"_s);
    showOrderButton->setAutoDefault(false);
    extraRow()->addWidget(onlyOrderedBox);
    extraRow()->addStretch(1);
    extraRow()->addWidget(showOrderButton);
    connect(onlyOrderedBox, &QCheckBox::toggled, this, &ProformaRegisterWindow::onlyOrderedToggled);
    connect(showOrderButton, &QPushButton::clicked, this, &ProformaRegisterWindow::showOrder);
    // Runs the hook again now that the button exists, so the button starts in the right state.
    currentRowChanged();
}

void ProformaRegisterWindow::onlyOrderedToggled()
{
    model()->setOnlyOrdered(onlyOrderedBox->isChecked());
    refreshRows();
}

void ProformaRegisterWindow::currentRowChanged()
{
    // Constructed before the check box exists: the base calls this first.
    if (!showOrderButton)
        return;
    // A row hidden by the filter, or no current row, counts as not listed.
    const bool listed = table() && model()->viewRowOf(table()->recNo()) >= 0;
    showOrderButton->setEnabled(listed &&
                                QFileInfo::exists(offers::orderFile(*table(), dataFolder())));
}

void ProformaRegisterWindow::showOrder()
{
    if (!table() || table()->isEmpty())
        return;
    const QString path = offers::orderFile(*table(), dataFolder());
    // An unreadable file also disables the button, so it is not offered again until the current
    // row changes.
    const std::optional<QString> text = cp1254::readFile(path);
    if (!text) {
        showOrderButton->setEnabled(false);
        return;
    }
    const QStringList lines = text->split(QLatin1Char('\n'));
    HtmlWindow form(this);
    form.setWindowTitle(u"Sipariş"_s);
    // Relative references in the order text are resolved against the order file's own folder.
    form.viewer->setSearchPaths({QFileInfo(path).absolutePath()});
    form.viewer->setLines(lines);
    form.exec();
}

void ProformaRegisterWindow::beforeImport()
{
    onlyOrderedBox->setChecked(false);
}

int ProformaRegisterWindow::runOwnHeaderEditor(const QString &caption)
{
    // false hides "&Yükle", since this edits an existing row.
    ProformaHeaderDialog header(table(), caption, false, this);
    return header.exec();
}

void ProformaRegisterWindow::done(int result)
{
    // Unchecking emits toggled, which rebuilds the rows, but only when the filter was on.
    onlyOrderedBox->setChecked(false);
    RegisterWindow::done(result);
}
