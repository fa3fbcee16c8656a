/*
 * Turns a saved proforma into an order. It gathers the order lines from catalogue lookups, lets
 * the user edit them in OrderWindow, writes the order file next to the proforma, and then offers
 * to mail it.
 */
#include "proforma/ui/orderstep.h"

#include "catalogue/cataloguesource.h"
#include "platform/dialogs.h"
#include "proforma/ui/proformaeditorwindow.h"

#include <QLabel>

using namespace Qt::StringLiterals;

void runOrderStep(ProformaEditorWindow &window, const OrderStepContext &context)
{
    proforma::ProformaEditor &editor = window.editor();
    // The proforma must be saved and unmodified, because the order file's path comes from the
    // editor's file path.
    if (editor.neverSaved() || editor.filePath().isEmpty() || editor.isModified()) {
        dialogs().showInfo(proforma::saveFirstMessage());
        return;
    }
    catalogue::CatalogueSource *source = editor.reportEnvironment().catalogue;
    QList<proforma::OrderLine> lines;
    {
        // The read scope covers only the orderLines call. Without a catalogue, each lookup gives
        // no product.
        std::optional<catalogue::CatalogueSource::ReadScope> scope;
        if (source)
            scope.emplace(*source);
        lines = proforma::orderLines(
            editor.document(),
            [source](const QString &code) {
                return source ? source->product(code) : std::nullopt;
            },
            editor.english());
    }
    if (lines.isEmpty()) {
        dialogs().showInfo(proforma::noOrderLinesMessage());
        return;
    }
    OrderWindow orderWindow(lines, context.companyFile, context.programCompanyFile,
                            context.showHtml, &window);
    if (orderWindow.exec() != QDialog::Accepted)
        return;
    // The user may have removed every line in the window, so the list is checked again.
    lines = orderWindow.lines();
    if (lines.isEmpty()) {
        dialogs().showInfo(proforma::noOrderLinesMessage());
        return;
    }
    const proforma::OrderForm form = orderWindow.form();
    const QString orderFile = proforma::orderFilePath(editor.filePath());
    QString error;
    if (!proforma::writeOrderFile(orderFile, proforma::orderPageLines(form, lines), &error)) {
        dialogs().showError(error);
        return;
    }
    // Mail is offered only after Yes and only when the context has a mail service.
    if (!dialogs().askYesNo(proforma::orderSavedQuestion(orderFile)) || !context.mail)
        return;
    window.hintLabel->setText(proforma::preparingMailHint());
    // The window stays disabled while sending. The hint is cleared and the window enabled again
    // only after the result message has been shown.
    window.setEnabled(false);
    const proforma::OrderMailOutcome out =
        proforma::sendOrderMail(*context.mail, form.company, context.orderAddress, orderFile);
    window.hintLabel->setText(out.hint);
    if (out.handedOver)
        dialogs().showInfo(proforma::orderHandedOverMessage());
    else if (out.result.status == platform::MailStatus::Error)
        dialogs().showError(out.hint);
    window.hintLabel->clear();
    window.setEnabled(true);
}
