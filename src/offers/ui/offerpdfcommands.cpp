/*
 * Runs the two PDF commands of the report toolbar. Both first get a PdfRequest from request(),
 * which refuses an unsaved calculation and uses the `ask` hook when it is set, otherwise a
 * DocumentPdfDialog whose rows follow pdfDocumentOrder. write() produces the file through
 * writeOfferPdf and then rebuilds the calculation's report. sendPdf then passes the written file
 * to handOverPdf, which drives the mail client and the hint line.
 */
#include "offers/ui/offerpdfcommands.h"

#include "foundation/appstate.h"
#include "offers/sidedocs.h"
#include "offers/ui/documentpdfdialog.h"
#include "offers/ui/offerpdf.h"
#include "offers/ui/reportprinter.h"
#include "platform/dialogs.h"
#include "platform/installsettings.h"
#include "poolcalc/calculationstate.h"
#include "proforma/documentmail.h"

#include <QLabel>
#include <QTabWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace offers
{

proforma::CompanyDetails dealerDetails()
{
    return proforma::readCompanyDetails(proforma::companyFilePath(),
                                        appState().installFolder + u"firma.ini"_s);
}

bool handOverPdf(platform::MailClient *mail, const platform::MailMessage &message, QLabel *hint,
                 QWidget *window)
{
    // The optional keeps the installation's command mail client alive only for this call, while
    // `mail` points at it.
    std::optional<platform::CommandMailClient> program;
    if (!mail)
        mail = &program.emplace(installSettings().mailCommand);
    if (hint)
        hint->setText(proforma::preparingMailHint());
    if (window)
        window->setEnabled(false);
    const proforma::MailHandOver out = proforma::handOverMail(*mail, message);
    if (hint)
        hint->setText(out.hint);
    // A user abort is neither handed over nor an error, so it shows no box.
    if (out.handedOver)
        dialogs().showInfo(proforma::pdfMailHandedOverMessage());
    else if (out.result.status == platform::MailStatus::Error)
        dialogs().showError(out.hint);
    if (hint)
        hint->clear();
    if (window)
        window->setEnabled(true);
    return out.handedOver;
}

OfferPdfCommands::OfferPdfCommands(ReportPrinter *printer, pool::CalculationState &state,
                                   QLabel *hint, QWidget *owner)
    : QObject(owner), m_printer(printer), m_state(state), m_hint(hint), m_owner(owner)
{
}

std::optional<PdfRequest> OfferPdfCommands::request(bool forMail)
{
    // The PDF path is derived from the offer file, so a calculation without a saved file is turned
    // away.
    if (m_state.neverSaved() || m_state.filePath().isEmpty()) {
        dialogs().showInfo(exportSaveFirstMessage());
        return std::nullopt;
    }
    PdfRequest proposed;
    proposed.documents = defaultPdfDocuments();
    proposed.recipient = m_state.customer().email.trimmed();
    if (ask)
        return ask(proposed, forMail);

    // The pipe table can be ticked while its tab is shown.
    QTabWidget *tabs = m_printer ? m_printer->tabs() : nullptr;
    QList<DocumentPdfDialog::Document> list;
    for (const ReportDocument d : pdfDocumentOrder())
        list.append({reportTabCaptions().value(d), proposed.documents.contains(d),
                     d != Pipes || !tabs || tabs->isTabVisible(int(Pipes))});
    DocumentPdfDialog dlg(forMail ? u"E-posta ile gönder"_s : u"PDF olarak kaydet"_s, list,
                          forMail ? std::optional<QString>(proposed.recipient) : std::nullopt,
                          m_owner ? m_owner->window() : nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    PdfRequest answer;
    // The dialog returns row indices, and these are positions in pdfDocumentOrder because the rows
    // were built in that order.
    for (const int i : dlg.chosen())
        answer.documents.append(pdfDocumentOrder().at(i));
    answer.recipient = dlg.recipient();
    return answer;
}

ReportEnvironment OfferPdfCommands::environment() const
{
    // writeOfferPdf sets the resolution and page width again, so only the rest of this environment
    // reaches the PDF.
    return m_printer ? m_printer->environment(300, 0) : programReportEnvironment(nullptr);
}

bool OfferPdfCommands::write(const PdfRequest &request, const QString &path)
{
    const ReportEnvironment env = environment();
    // Pictures go in only when there is a printer and its `pictures` callback is set and returns
    // true.
    const bool pictures = m_printer && m_printer->pictures && m_printer->pictures();
    QString error;
    const bool ok = writeOfferPdf(m_state, env, request.documents, pictures, path,
                                  proforma::documentAuthor(dealerDetails(),
                                                           installSettings().companyName),
                                  &error);
    // This runs whether or not writing succeeded, because writeOfferPdf has just built the report
    // in print mode.
    m_state.rebuildReport();
    if (!ok)
        dialogs().showError(error);
    return ok;
}

bool OfferPdfCommands::savePdf()
{
    const std::optional<PdfRequest> r = request(false);
    if (!r)
        return false;
    const std::optional<QString> path =
        dialogs().saveFile(u"PDF olarak kaydet"_s, proforma::pdfPathBeside(m_state.filePath()),
                           u"PDF Dosyaları (*.pdf)|*.pdf"_s, u"pdf"_s);
    if (!path || !write(*r, *path))
        return false;
    dialogs().showInfo(proforma::pdfSavedMessage(*path));
    return true;
}

bool OfferPdfCommands::sendPdf()
{
    const std::optional<PdfRequest> r = request(true);
    if (!r)
        return false;
    // For mail no path is asked for: the file goes to the name derived from the offer file.
    const QString path = proforma::pdfPathBeside(m_state.filePath());
    if (!write(*r, path))
        return false;
    return handOverPdf(mail,
                       proforma::documentMail(proforma::offerMailText(environment().dataFolder),
                                              dealerDetails(),
                                              r->recipient, path),
                       m_hint, m_owner ? m_owner->window() : nullptr);
}

} // namespace offers
