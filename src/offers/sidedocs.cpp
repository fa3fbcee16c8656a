// Side documents of the offer report, offer texts, print margins and export.
#include "offers/sidedocs.h"

#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/text.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/pathcase.h"
#include "poolcalc/calculationstate.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// Caption under which the calculation keeps a text read from "datatxt".
QString offerTextCaption(int memo)
{
    // Only memos 3..8 have captions. Every other memo gives an empty caption, so setOfferText
    // writes it under its "Memo" key alone.
    switch (memo) {
    case 3:
        return u"Ön Açıklama"_s;
    case 4:
        return u"Son Açıklama"_s;
    case 5:
        return u"Taahhüt"_s;
    case 6:
        return u"ÖDEME ŞARTLARI"_s;
    case 7:
        return u"GARANTİ"_s;
    case 8:
        return u"Taahhüt Başlık"_s;
    default:
        return {};
    }
}

QString flatLines(const QString &text)
{
    QString t = text;
    // "\r\n" is replaced first, so a Windows line ending becomes one blank, not two: "a\r\nb"
    // becomes "a b".
    t.replace(u"\r\n"_s, u" "_s);
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

QStringList textLines(const QString &text)
{
    // "\r\n" is tried first, so a Windows line ending splits only once. Empty lines are kept, and
    // callers skip them.
    return text.split(QRegularExpression(u"\r\n|\n|\r"_s));
}

// Sum of the quantities of the chosen slots in [first, last], each rounded to
// a whole number; "&nbsp;" for 0.
QString slotCount(const pool::CalculationState &state, int first, int last)
{
    // Summed as whole numbers in a double: a damaged file's huge quantity must
    // not overflow an integer.
    double sum = 0;
    // The loop stops at last or at the end of the equipment list, whichever comes first, so a
    // range past the end counts only the slots that exist. Quantities 1.4 and 2.6 give 1 + 3 = 4.
    for (int s = first; s <= last && s < state.equipment().size(); ++s) {
        if (state.equipment().at(s).isChosen())
            sum += std::round(state.equipment().at(s).quantity);
    }
    // Format 'f' with 0 decimals prints the whole-number sum without an exponent.
    return sum == 0 ? u"&nbsp;"_s : QString::number(sum, 'f', 0);
}

QString countText(double value)
{
    return num::formatG(value);
}

// Height in pixels of a BMP picture, 0 when it is missing.
int pictureHeight(const QString &path)
{
    // An empty path gives 0 without touching the disk.
    if (path.isEmpty())
        return 0;
    // In the BMP format a negative height marks a top-down picture, so the absolute value is the
    // pixel height.
    return std::abs(bmpSize(resolvePathCase(path)).height());
}

} // namespace

// A "Memo" entry in the calculation's texts wins, even when its value is empty. Only a missing key
// falls back to the offer text under the memo's caption.
QString offerText(const pool::CalculationState &state, int memo)
{
    const QString key = u"Memo"_s + QString::number(memo);
    if (state.texts().contains(key))
        return state.texts().value(key);
    return state.offerTexts().value(offerTextCaption(memo));
}

void setOfferText(pool::CalculationState &state, int memo, const QString &text)
{
    // Writes both the "Memo" key and the caption entry, so both lookups in offerText see the same
    // text.
    state.setText(u"Memo"_s + QString::number(memo), text);
    const QString caption = offerTextCaption(memo);
    if (!caption.isEmpty())
        state.setOfferText(caption, text);
}

void setOfferText(pool::CalculationState::Record &record, int memo, const QString &text)
{
    // Same as the state version, but for a record held outside a calculation state.
    record.texts.insert(u"Memo"_s + QString::number(memo), text);
    const QString caption = offerTextCaption(memo);
    if (!caption.isEmpty())
        record.offerTexts.insert(caption, text);
}

QString offerTextFileName(int memo)
{
    // File names exist only for memos 3..8, the same memos that have captions.
    switch (memo) {
    case 3:
        return u"on_aciklama.txt"_s;
    case 4:
        return u"son_aciklama.txt"_s;
    case 5:
        return u"taahhut.txt"_s;
    case 6:
        return u"odeme.txt"_s;
    case 7:
        return u"garanti.txt"_s;
    case 8:
        return u"taahhut_baslik.txt"_s;
    default:
        return {};
    }
}

void loadOfferTexts(pool::CalculationState &state, const QString &dataFolder)
{
    // The text folder is "datatxt", a sibling of the data folder, with the case of the path
    // resolved on disk.
    const QString folder = resolvePathCase(QDir(dataFolder).absoluteFilePath(u"../datatxt"_s));
    for (int memo = 3; memo <= 8; ++memo) {
        QString text;
        // Without a data folder every memo from 3 to 8 is set to empty, so older texts are
        // cleared. An unreadable file also gives empty text through value_or.
        if (!dataFolder.isEmpty())
            text = cp1254::readFile(
                       resolvePathCase(QDir(folder).absoluteFilePath(offerTextFileName(memo))))
                       .value_or(QString());
        setOfferText(state, memo, text);
    }
}

QString offerDateText(const pool::CalculationState &state)
{
    // The offer date is stored as a day number and shown as day.month.year.
    return pool::fromDayNumber(state.params().offerDate).date().toString(u"dd.MM.yyyy"_s);
}

// Runs 1..4 take their caption from the calculation's "pipeRow1".."pipeRow4" captions, falling
// back to the default list. Runs 5..8 get a pool prefix: odd runs use the second default caption,
// even runs the third, so run 7 is "Masaj Havuzu Havuz Dip Emiş". A run outside 1..8 gives a
// default PipeRun.
PipeRun pipeRun(const pool::CalculationState &state, int run)
{
    static const char *captions[4] = {"Denge Tankı Dip Emiş", "Havuz Dip Emiş", "Ana Basma",
                                      "Taşma Ana Arter"};
    PipeRun r;
    if (run < 1 || run > 8)
        return r;
    const pool::PipeRowBoxes &boxes = pool::pipeRows().at(run - 1);
    if (run <= 4) {
        const QString key = u"pipeRow"_s + QString::number(run);
        r.caption = state.captions().value(key, u(captions[run - 1]));
    } else {
        const QString prefix = run <= 6 ? u"Çocuk Havuzu "_s : u"Masaj Havuzu "_s;
        r.caption = prefix + u(captions[(run % 2 == 1) ? 1 : 2]);
    }
    r.diameter = state.box(boxes.diameter);
    r.length = state.box(boxes.length);
    r.price = state.box(boxes.price);
    // The line count is kept in a box as a double and rounded to a whole number.
    r.lines = int(std::lround(state.box(boxes.lines)));
    return r;
}

QString pipeRunText(const PipeRun &run)
{
    // The diameter is rounded (63.4 shows as "Ø 63"). The hat count appears only for two or more
    // lines, and the length, with one decimal and " m", only when it is above zero.
    QString t = u"Ø "_s + QString::number(std::lround(run.diameter));
    if (run.lines >= 2)
        t += u" ("_s + QString::number(run.lines) + u" hat)"_s;
    if (run.length > 0)
        t += u", "_s + num::formatN(run.length, 1) + u" m"_s;
    return t;
}

void appendPoolCard(const pool::CalculationState &state, QStringList &card)
{
    const pool::PoolSummary sum = state.summary();
    const pool::PoolParameters &p = state.params();
    const auto text = [&](const char *name) { return state.texts().value(u(name)); };
    const auto n2 = [](double v) { return num::formatN(v, 2); };

    card << u"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s;
    card << u"<TR><td colspan=\"2\"><font size=\"+2\"><b>HAVUZ SİCİL KARTI</b></font></td><td "
            u"class=\"TDR\"><b>"_s +
                offerDateText(state) + u"</b></td><td class=\"TDR\"><b>"_s +
                htmlText(text("edTakip")) + u"</b></td></tr>"_s;
    card << u"<tr><td colspan=\"2\"><b>Müşteri</b></td><td colspan=\"2\"><b>Havuzun "
            u"Adresi</b></td>"_s;
    const pool::Customer &customer = state.customer();
    // Memo 1 goes under the customer's name and memo 2 in the address column, each flattened to
    // one line.
    card << u"<tr><td colspan=\"2\"><b>"_s + htmlText(customer.name) + u"</b><br>"_s +
                htmlText(flatLines(offerText(state, 1)));
    QString contact;
    // A blank phone or fax is left out, and the contact fragment is added only when at least one
    // of them is present.
    if (!customer.phone.trimmed().isEmpty())
        contact += u"<br>Tel : "_s + htmlText(customer.phone);
    if (!customer.fax.trimmed().isEmpty())
        contact += u"<br>Faks : "_s + htmlText(customer.fax);
    if (!contact.isEmpty())
        card << contact;
    card << u"</td><td colspan=\"2\"><br>"_s + htmlText(flatLines(offerText(state, 2))) +
                u"</td></tr>"_s;
    card << u"<tr><td><b>Türü</b></td><td>"_s + sum.constructionText +
                u"</td><td><b>Tanımı</b></td><td>"_s + state.poolTypeText() + u"</td></tr>"_s;
    card << u"<tr><td><b>Hesap Yöntemi</b></td><td>"_s +
                (p.isTse() ? u"TSE 11899"_s : u"Genel Yöntem"_s) +
                u"</td><td><b>Taşma Sistemi</b></td><td>"_s + sum.overflowText + u"</td></tr>"_s;
    card << u"<tr><td><b>Filtre Türü</b></td><td>"_s + sum.filterText +
                u"</td><td><b>Besleme Şekli</b></td><td>"_s + state.listText(u"cbBesleme"_s) +
                u"</td></tr>"_s;
    // The size check keeps the Heater role index inside the equipment list.
    const bool heater = state.equipment().size() > pool::role::Heater &&
                        state.equipment().at(pool::role::Heater).isChosen();
    card << u"<tr><td><b>Isıtıcı</b></td><td>"_s + (heater ? u"Var"_s : u"Yok"_s) +
                u"</td><td><b>Dikey Taşma Gideri</b></td><td>"_s +
                countText(state.box(u"ceTAMiktar"_s)) + u" adet ("_s +
                state.listText(u"cbTAGider"_s) + u")</td></tr>"_s;
    card << u"<tr><td><b>Havuzun Alanı</b></td><td>"_s + n2(p.mainPool.surface) +
                u" m<sup>2</sup></td><td><b>Sirkülasyon Süresi</b></td><td>"_s +
                n2(state.box(u"cessnew"_s)) + u" saat</td></tr>"_s;
    card << u"<tr><td><b>Havuzun Hacmi</b></td><td>"_s + n2(p.mainPool.volume) +
                u" m<sup>3</sup></td><td><b>Debi</b></td><td>"_s + n2(state.box(u"ceDEBI"_s)) +
                u" m<sup>3</sup>/saat</td></tr>"_s;
    card << u"<tr><td><b>Havuzun Çevresi</b></td><td>"_s + n2(p.mainPool.perimeter) +
                u" m</td><td colspan=2>&nbsp;</td></tr>"_s;
    const double spare = state.box(u"ceYedekPompa"_s);
    // A positive spare count shows as "n adet". Otherwise list entry 0 of cbYedekPompa shows "Var"
    // and any other entry "Yok".
    const QString spareText = spare > 0                            ? countText(spare) + u" adet"_s
                              : state.list(u"cbYedekPompa"_s) == 0 ? u"Var"_s
                                                                   : u"Yok"_s;
    card << u"<tr><td><b>Yedek Sirkülasyon Pompası</b></td><td>"_s + spareText +
                u"</td><td><b>Denge Tankı Kapasitesi</b></td><td>"_s +
                n2(state.box(u"ceDengeTanki"_s)) + u" m<sup>3</sup></td></tr>"_s;
    // Each count covers five consecutive slots starting at the role's first slot.
    card << u"<tr><td><b>Merdiven Sayısı</b></td><td>"_s +
                slotCount(state, pool::role::Ladder1, pool::role::Ladder1 + 4) +
                u"</td><td><b>Lamba Sayısı</b></td><td>"_s +
                slotCount(state, pool::role::Lamp1, pool::role::Lamp1 + 4) + u"</td></tr>"_s;
    card << u"<tr><td><b>Tabii Tahliye Rögarı</b></td><td>"_s +
                (p.hasDrainageManhole ? u"Var"_s : u"Yok"_s) +
                u"</td><td><b>Trafo Sayısı</b></td><td>"_s +
                slotCount(state, pool::role::Transformer1, pool::role::Transformer1 + 4) +
                u"</td></tr>"_s;
    const auto extraPool = [&](const pool::PoolGeometry &g, const char *label) {
        card << u"<tr><td colspan=2><b>"_s + u(label) + u"</b></td><td colspan=2>"_s +
                    n2(g.surface) + u" m<sup>2</sup>, "_s + n2(g.volume) + u" m<sup>3</sup>, "_s +
                    n2(g.perimeter) + u" m"_s + u"</td></tr>"_s;
    };
    if (p.hasChild())
        extraPool(p.childPool, "Çocuk Havuzu");
    if (p.hasMassage())
        extraPool(p.massagePool, "Masaj Havuzu");
    card << u"<tr><td class=\"TDC\" colspan=\"4\"><b>B o r u l a r<b></td></tr>"_s;
    const auto pair = [&](int a, int b) {
        const PipeRun ra = pipeRun(state, a);
        const PipeRun rb = pipeRun(state, b);
        card << u"<tr><td><b>"_s + ra.caption + u"</b></td><td>"_s + pipeRunText(ra) +
                    u"</td><td><b>"_s + rb.caption + u"</b></td><td>"_s + pipeRunText(rb) +
                    u"</td></tr>"_s;
    };
    // Runs 1 and 3 share a row. Run 4 appears next to run 2 only when pipeRow4 is visible;
    // otherwise run 2 gets blank cells beside it.
    pair(1, 3);
    if (state.isVisible(u"pipeRow4"_s)) {
        pair(2, 4);
    } else {
        const PipeRun r = pipeRun(state, 2);
        card << u"<tr><td><b>"_s + r.caption + u"</b></td><td>"_s + pipeRunText(r) +
                    u"</td><td><b>&nbsp;</b></td><td>&nbsp;</td></tr>"_s;
    }
    if (p.hasChild())
        pair(5, 6);
    if (p.hasMassage())
        pair(7, 8);
}

void appendCardAlternatives(const pool::CalculationState &state,
                            const std::array<QString, 5> &alternatives, QStringList &card)
{
    card << u"<tr><td class=\"TDC\" colspan=\"4\"><b>D e z e n f e k s i y o n &nbsp; S i s t "
            u"e m l e r i<b></td></tr>"_s;
    int number = 0;
    for (const QString &options : alternatives) {
        // Missing alternatives are skipped without using a number, so "1", "", "21" give Seçenek-1
        // and Seçenek-2.
        if (options.isEmpty())
            continue;
        ++number;
        card << u"<tr><td>Seçenek-"_s + QString::number(number) + u"</td><td colspan=\"3\">"_s +
                    htmlText(alternativeName(state, options)) + u"</td></tr>"_s;
    }
}

void appendTextsDocument(const pool::CalculationState &state, QStringList &texts)
{
    // `heading` is markup already.
    const auto list = [&](const QString &heading, const QString &body) {
        // A blank body writes nothing, not even its heading.
        if (body.trimmed().isEmpty())
            return;
        texts << u"<p>"_s + heading + u"</p>"_s
              << u"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s;
        for (const QString &line : textLines(body)) {
            if (!line.trimmed().isEmpty())
                texts << u"<tr><td class=\"TDL\">*</td><td>"_s + htmlName(line) + u"</td></tr>"_s;
        }
        texts << u"</TABLE>"_s;
    };
    // Memo 8 is the heading of memo 5. The memo 6 paragraph is written even when it is empty.
    list(htmlName(offerText(state, 8)), offerText(state, 5));
    texts << u"<p>"_s + htmlName(offerText(state, 6)) + u"</p>"_s;
    // The guarantee's own heading, bold and one size larger.
    list(u"<b><Font size=\"+1\">GARANTİ</Font></b>"_s, offerText(state, 7));
}

void appendPipeDocument(const pool::CalculationState &state, QStringList &pipes)
{
    const bool mainRow4 = state.isVisible(u"pipeRow4"_s);
    // Nine entries, so each run is indexed by its own number 1..8; entry 0 is unused.
    PipeRun r[9];
    for (int i = 1; i <= 8; ++i)
        r[i] = pipeRun(state, i);
    const auto d = [](double v) { return QString::number(std::lround(v)); };
    pipes << u"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
          << u"<TR bgcolor=\"#E0E0E0\"  align=\"center\">"_s
          << u"<TH>&nbsp;</TH><TH>"_s + r[1].caption + u"</TH><TH>"_s + r[2].caption +
                 u"</TH><TH>"_s + r[3].caption + u"</TH>"_s;
    if (mainRow4)
        pipes << u"<TH>"_s + r[4].caption + u"</TH>"_s;
    pipes << u"</TR>"_s;
    // The main table has three run columns, or four when pipeRow4 is visible.
    const int last = mainRow4 ? 4 : 3;
    QString diameters = u"<TR align=\"center\"><TD NOWRAP class=\"TDR\">Çap (mm)</TD>"_s;
    QString lines = u"<TR align=\"center\"><TD NOWRAP class=\"TDR\">Hat Sayısı</TD>"_s;
    for (int i = 1; i <= last; ++i) {
        diameters += u"<TD>Ø "_s + d(r[i].diameter) + u"</TD>"_s;
        lines += u"<TD>"_s + QString::number(r[i].lines) + u"</TD>"_s;
    }
    pipes << diameters + u"</tr>"_s << lines + u"</tr>"_s;
    // The child and massage rows leave the first run column blank and put runs a and b under the
    // second and third. When there is a fourth column they add a blank cell, and the label spans 5
    // or 4 cells to match the header width.
    const auto extra = [&](const char *label, int a, int b) {
        const QString tail = mainRow4 ? u"<TD>&nbsp;</TD></tr>"_s : u"</tr>"_s;
        pipes << u"<TR bgcolor=\"#E0E0E0\"><TD colspan=\""_s + (mainRow4 ? u"5"_s : u"4"_s) +
                     u"\"><b>"_s + u(label) + u"</b></td></tr>"_s;
        pipes << u"<TR align=\"center\"><TD NOWRAP class=\"TDR\">Çap "
                 u"(mm)</TD><TD>&nbsp;</TD><TD>Ø "_s +
                     d(r[a].diameter) + u"</TD><TD>Ø "_s + d(r[b].diameter) + u"</TD>"_s + tail;
        pipes << u"<TR align=\"center\"><TD NOWRAP class=\"TDR\">hat "
                 u"Sayısı</TD><TD>&nbsp;</TD><TD>"_s +
                     QString::number(r[a].lines) + u"</TD><TD>"_s + QString::number(r[b].lines) +
                     u"</TD>"_s + tail;
    };
    if (state.params().hasChild())
        extra("Çocuk Havuzu", 5, 6);
    if (state.params().hasMassage())
        extra("Masaj Havuzu", 7, 8);
    pipes << u"</TABLE>"_s;
    const double drains = state.box(u"ceTAMiktar"_s);
    // The drain paragraph appears only for a count above zero.
    if (drains > 0)
        pipes << u"<br><p><b>Dikey Taşma Gideri : </b>"_s + countText(drains) + u" adet, "_s +
                     state.listText(u"cbTAGider"_s) + u"</p>"_s;
}

PrintMargins printMargins(const ReportEnvironment &env)
{
    PrintMargins m;
    // A screen resolution of zero or less falls back to 96 pixels per inch.
    const double ppi = env.screenResolution > 0 ? env.screenResolution : 96;
    if (env.letterheadMode == 0 && !env.logoFile.isEmpty() && QFileInfo::exists(env.logoFile)) {
        // The top margin is the logo's height in centimetres plus 2: at 96 ppi a 192-pixel logo
        // gives 2.54 / 96 × 192 = 5.08, so the margin is 7.08 cm.
        m.top = 2.54 / ppi * pictureHeight(env.logoFile) + 2;
    } else {
        m.top = 2.0;
        m.bottom = 2.5;
        if (env.topMarginMm > 0)
            m.top = env.topMarginMm * 0.1;
        if (env.bottomMarginMm > 0)
            m.bottom = env.bottomMarginMm * 0.1;
    }
    const int logo =
        env.dataFolder.isEmpty() ? 0 : pictureHeight(env.dataFolder + u"orvakalt.bmp"_s);
    // The footer logo's height plus 2 cm is always added. With no data folder the logo counts as
    // 0, so a 2.5 cm bottom margin becomes 4.5.
    m.bottom = 2.54 / ppi * logo + m.bottom + 2;
    return m;
}

QStringList exportFileNames(const QString &offerFile)
{
    const QFileInfo info(offerFile);
    // completeBaseName drops only the last suffix: "a.b.hsp" in /x gives "/x/a.b", then
    // "/x/a.b_icmal.html" and so on.
    const QString base = info.dir().filePath(info.completeBaseName());
    QStringList names;
    for (const char *suffix :
         {"_icmal.html", "_taahhut.html", "_kart.html", "_boru.html", "_detay.html"})
        names << base + u(suffix);
    return names;
}

bool writeExportFiles(const ReportDocuments &docs, const QString &offerFile, QString *error)
{
    const QStringList names = exportFileNames(offerFile);
    // These lists must stay in the same order as the suffixes in exportFileNames, which differs
    // from the tab order.
    const QStringList *lists[5] = {&docs.summary, &docs.texts, &docs.card, &docs.pipes,
                                   &docs.detail};
    for (int i = 0; i < 5; ++i) {
        QByteArray bytes;
        for (const QString &line : *lists[i])
            bytes += cp1254::encode(line) + "\r\n";
        QString reason;
        // Writing stops at the first failure, and files already written stay on disk. The error
        // text is the file name, a blank line and the reason.
        if (!writeFileAtomically(names.at(i), bytes, &reason)) {
            if (error)
                *error = names.at(i) + u"\r\n\r\n"_s + reason;
            return false;
        }
    }
    return true;
}

QString exportSaveFirstMessage()
{
    return u"Lütfen öncelikle Kaydet düğmesini kullanarak çalışmanızı kaydediniz."_s;
}

bool exportReport(pool::CalculationState &state, const ReportEnvironment &env, bool pictures)
{
    // An offer that was never saved, or has no path, gets only the message. Nothing is built or
    // written.
    if (state.neverSaved() || state.filePath().isEmpty()) {
        dialogs().showInfo(exportSaveFirstMessage());
        return false;
    }
    // The export files are always built in print mode.
    const ReportDocuments docs = buildReport(state, env, true, pictures);
    QString error;
    const bool ok = writeExportFiles(docs, state.filePath(), &error);
    if (ok) {
        const QFileInfo info(state.filePath());
        // The five files are the offer's name followed by "_icmal.html", ...
        const QString shown = info.dir().filePath(info.completeBaseName()) +
                              u"_(icmal-taahhut-kart-boru-detay).html"_s;
        dialogs().showInfo(u"Hesap dosyaları\r\n\r\n"_s + shown + u"\r\n\r\nolarak kaydedildi."_s);
    } else {
        dialogs().showError(error);
    }
    // buildReport updates the calculation's heading list, so the state's own report is rebuilt
    // afterwards, whether or not writing succeeded.
    state.rebuildReport();
    return ok;
}

} // namespace offers
