#pragma once

// "SİPARİŞ" of the proforma editor: the order lines of the saved proforma,
// the order window, the order file beside the proforma and, on request, the
// order handed to the mail program.

#include "platform/mailclient.h"
#include "proforma/ui/orderwindow.h"

#include <QString>

class ProformaEditorWindow;

struct OrderStepContext {
    QString companyFile = proforma::companyFilePath();
    QString programCompanyFile; // "firma.ini" of the program folder, read the first time
    QString orderAddress;       // the manufacturer's order address
    platform::MailClient *mail = nullptr;
    OrderWindow::HtmlShower showHtml;
};

void runOrderStep(ProformaEditorWindow &window, const OrderStepContext &context);
