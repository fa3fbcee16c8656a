/*
 * Exercises the viewer windows and the printing path: HtmlWindow, HtmlViewer links and local
 * pictures, FindWindow, the shared HtmlPopupMenu, printToPdf and PageLayouter, renderPages with
 * PreviewWindow, and PictureWindow. Print tests use pagedDocument, whose break rows make the page
 * count known in advance. The resulting PDF is checked by counting page objects in the raw file.
 * Header and footer callbacks record each PageFrame they receive into a Decoration, exposing the
 * page numbers and band rectangles the printer passes. FakeDialogs logs the dialogs, and its
 * queued text answers the save-file prompt.
 */
#include "support/fakedialogs.h"
#include "widgets/findwindow.h"
#include "widgets/htmlviewer.h"
#include "widgets/htmlwindow.h"
#include "widgets/picturewindow.h"
#include "widgets/previewwindow.h"
#include "widgets/printservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace
{

// A document of `pages` pages: a table whose page-break rows start pages 2...
QStringList pagedDocument(int pages)
{
    // Every page after the first is preceded by an empty page-break row, so 3 pages give two break
    // rows and the rows Bölüm 1 to 3.
    QStringList lines{"<html>", "<body>", "<table border=\"1\" width=\"100%\">"};
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            lines << "<tr style=\"page-break-before:always\"></tr>";
        lines << QString("<tr><td>Bölüm %1</td><td>Havuz pompası</td></tr>").arg(p);
    }
    lines << "</table>"
          << "</body>"
          << "</html>";
    return lines;
}

// Counts page objects by "/Type /Page" followed by a newline, space, slash or >. "/Type /Pages"
// never matches, because s follows. An unreadable file gives -1, which cannot equal any real
// count.
int pdfPageCount(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    return int(data.count("/Type /Page\n") + data.count("/Type /Page ") +
               data.count("/Type /Page/") + data.count("/Type /Page>"));
}

// Filled by the documentWithDecoration callbacks, one entry per printed page in call order. The
// header callback fills pages, headers and contents, and the footer callback fills only footers.
struct Decoration {
    QList<QPair<int, int>> pages; // page, page count
    QList<QRectF> headers, footers;
    QList<QRectF> contents;
};

PrintDocument documentWithDecoration(const QStringList &lines, Decoration &seen)
{
    PrintDocument doc;
    doc.lines = lines;
    // Centimetres. printsPagesWithHeaderAndFooter checks that 2 cm becomes the header band height
    // and the content's left edge, and 2.5 cm the footer band height.
    doc.margins = {2.0, 2.0, 1.5, 2.5};
    // The lambdas hold a reference to seen, so the Decoration must outlive every print of the
    // returned document.
    doc.header = [&seen](QPainter &p, const PageFrame &f) {
        seen.pages.append({f.page, f.pageCount});
        seen.headers.append(f.header);
        seen.contents.append(f.content);
        p.drawText(f.header, Qt::AlignCenter, "ORVAK");
    };
    doc.footer = [&seen](QPainter &p, const PageFrame &f) {
        seen.footers.append(f.footer);
        p.drawText(f.footer, Qt::AlignRight, QString::number(f.page));
    };
    doc.footerText.center = "Sayfa %p / %n";
    return doc;
}

} // namespace

// The HTML window, the find window, printing to PDF and the print preview.
class TestViewerWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private Q_SLOTS:
    // Esc hides the window and emits historyStepBack once. Closing it through close() must emit
    // the signal again, so both routes count as one step back.
    void htmlWindowLoadsLinesAndClosesOnEsc()
    {
        HtmlWindow w;
        QSignalSpy back(&w, &HtmlWindow::historyStepBack);
        w.showHtmlWindow("Ürün", {"<html><body>", "<p>Kum filtresi</p>", "</body></html>"});
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Ürün"));
        QVERIFY(w.viewer->toPlainText().contains("Kum filtresi"));
        // lines() gives back the three lines exactly as passed.
        QCOMPARE(w.viewer->lines().size(), 3);

        QTest::keyClick(w.viewer, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(back.count(), 1);

        // Shown again and closed by the window manager: one step back again.
        w.showHtmlWindow("Dosya", {"<p>x</p>"});
        w.close();
        QCOMPARE(back.count(), 2);
    }

    void viewerReportsLinksAndLoadsLocalPictures()
    {
        QImage img(7, 5, QImage::Format_RGB32);
        img.fill(Qt::red);
        // If saving as PNG under the .gif name fails, the format is taken from the suffix. Either
        // way loadLocalPicture must read the file.
        QVERIFY(img.save(tmp.filePath("head00.gif"), "PNG") ||
                img.save(tmp.filePath("head00.gif")));
        // Named Windows-style and in another case than on disk.
        const QString winPath =
            QDir::toNativeSeparators(tmp.path()).replace('/', '\\') + "\\HEAD00.GIF";
        // Backslashes and upper case must still find the lower-case file on disk.
        QCOMPARE(loadLocalPicture(QUrl(winPath)).value<QImage>().size(), QSize(7, 5));
        // A missing file gives an invalid QVariant rather than an empty image.
        QVERIFY(!loadLocalPicture(QUrl(tmp.filePath("yok.gif"))).isValid());

        HtmlViewer v;
        QSignalSpy clicked(&v, &HtmlViewer::linkClicked);
        v.setLines({"<a href=\"[U]P-100\">Pompa</a>"});
        // An anchorClicked emitted directly must come back as linkClicked, with the URL text
        // unchanged including its [U] prefix.
        Q_EMIT v.anchorClicked(QUrl("[U]P-100"));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QString("[U]P-100"));
    }

    void findWindow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("found");
        // Matching ignores case unless the box is checked, so HAVUZ fails only with case matching
        // on, while ısıtıcı never occurs.
        QTest::newRow("found") << "pompası" << false << true;
        QTest::newRow("other case") << "HAVUZ" << false << true;
        QTest::newRow("other case, sensitive") << "HAVUZ" << true << false;
        QTest::newRow("missing") << "ısıtıcı" << false << false;
    }
    void findWindow()
    {
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, found);
        FakeDialogs fake;
        HtmlViewer v;
        v.setLines({"<p>Santrifüj Havuz pompası</p>"});
        FindWindow f;
        f.openFor(&v);
        QCOMPARE(f.viewer(), &v);
        QVERIFY(f.isVisible());
        f.searchText->setText(text);
        f.matchCaseBox->setChecked(caseSensitive);
        // Return in the search field runs the search. A hit selects the match in the viewer, and a
        // miss shows one message quoting the search text.
        QTest::keyClick(f.searchText, Qt::Key_Return);
        if (found) {
            QVERIFY(fake.log.isEmpty());
            QCOMPARE(v.textCursor().selectedText().toLower(), text.toLower());
        } else {
            QCOMPARE(fake.allTexts(), QStringList{"\"" + text + "\" bulunamadı."});
        }
        f.cancelButton->click();
        QVERIFY(!f.isVisible());
    }

    void popupMenuCopyNeedsSelection()
    {
        HtmlViewer v;
        v.setLines({"<p>Kum filtresi</p>"});
        // The menu is one shared instance aimed at one viewer at a time. Copy is disabled without
        // a selection and enabled once updateActions sees selected text.
        HtmlPopupMenu &menu = HtmlPopupMenu::instance();
        menu.setTarget(&v);
        QVERIFY(!menu.actKopyala()->isEnabled());
        v.selectAll();
        menu.updateActions();
        QVERIFY(menu.actKopyala()->isEnabled());
        QCOMPARE(menu.actBul()->text(), QString("Bul..."));
        QCOMPARE(menu.actYazdir()->text(), QString("Yazdır..."));
    }

    void printsPagesWithHeaderAndFooter()
    {
        Decoration seen;
        const PrintDocument doc = documentWithDecoration(pagedDocument(3), seen);
        const QString file = tmp.filePath("uc.pdf");
        QVERIFY(printToPdf(doc, file));
        // Two break rows give three pages, and the header callback receives the true total of 3 on
        // each page.
        QCOMPARE(pdfPageCount(file), 3);
        QCOMPARE(seen.pages, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
        QCOMPARE(seen.footers.size(), 3);
        // Bands follow the margins in centimetres: 2 cm on top, 2.5 cm below,
        // at 300 dpi.
        QCOMPARE(qRound(seen.headers.at(0).height()), qRound(2.0 / 2.54 * 300));
        QCOMPARE(qRound(seen.footers.at(0).height()), qRound(2.5 / 2.54 * 300));
        QCOMPARE(qRound(seen.contents.at(0).left()), qRound(2.0 / 2.54 * 300));

        // A range prints only its pages; a range beyond the document nothing.
        seen = {};
        // A range of 2 to 9999 prints only the existing pages 2 and 3, starting at page 2.
        QVERIFY(printToPdf(doc, tmp.filePath("iki.pdf"), {2, 9999}));
        QCOMPARE(pdfPageCount(tmp.filePath("iki.pdf")), 2);
        QCOMPARE(seen.pages.first().first, 2);
        // A range whose start lies after its end prints nothing, returns false and leaves no file
        // behind.
        QVERIFY(!printToPdf(doc, tmp.filePath("bos.pdf"), {3, 2}));
        QVERIFY(!QFile::exists(tmp.filePath("bos.pdf")));
    }

    void longDocumentRunsOverPages()
    {
        QStringList lines{"<html><body>"};
        for (int i = 0; i < 300; ++i)
            lines << QString("<p>Satır %1</p>").arg(i);
        lines << "</body></html>";
        PrintDocument doc;
        doc.lines = lines;
        PageLayouter layout(
            doc, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // 300 paragraphs on A4 with no margins run past three pages with no break rows, so the
        // layouter breaks pages by height.
        QVERIFY(layout.pageCount() > 3);
    }

    void printCommandWritesPdfWithoutPrinter()
    {
        // Runs only when no printer is installed. The print command then opens a save-file dialog,
        // which the queued text answers with the target path.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed");
        FakeDialogs fake;
        const QString file = tmp.filePath("yazdir.pdf");
        fake.texts.enqueue(file);
        HtmlViewer v;
        v.setLines(pagedDocument(2));
        HtmlPopupMenu::instance().setTarget(&v);
        HtmlPopupMenu::instance().printTarget();
        QCOMPARE(fake.log.size(), 1);
        QCOMPARE(fake.log.at(0).kind, FakeDialogs::Kind::SaveFile);
        QCOMPARE(pdfPageCount(file), 2);
    }

    void previewPagesAndStatus()
    {
        PrintDocument doc;
        doc.lines = pagedDocument(2);
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        QList<int> reported;
        // For two pages the callback receives 0, 1 and 2, one call more than there are pages.
        // Returning true lets rendering go on.
        const auto pages = renderPages(doc, layout, [&](int p) {
            reported << p;
            return true;
        });
        QVERIFY(pages);
        QCOMPARE(pages->size(), 2);
        QCOMPARE(reported, (QList<int>{0, 1, 2}));

        PreviewWindow w(*pages, layout.fullRect(QPageLayout::Inch).size());
        w.show();
        QCOMPARE(w.windowTitle(), QString("Önizleme"));
        // Index 0 of the zoom list is the starting choice. On page 1 of 2 only the backward
        // buttons are disabled.
        QCOMPARE(w.zoomList->currentIndex(), 0);
        QCOMPARE(w.pageLabel->text(), QString("Sayfa 1 / 2"));
        QVERIFY(!w.previousPageButton->isEnabled());
        QVERIFY(w.nextPageButton->isEnabled());
        QVERIFY(w.barGoToButton->isEnabled());
        w.nextPageButton->click();
        QCOMPARE(w.pageLabel->text(), QString("Sayfa 2 / 2"));
        QVERIFY(!w.nextPageButton->isEnabled());
        QVERIFY(!w.barLastButton->isEnabled());
        QVERIFY(w.previousPageButton->isEnabled());
        w.barFirstButton->click();
        QCOMPARE(w.currentPage(), 0);

        // Zoom tool from 100 %: growth stops once the factor reaches 20.
        w.zoomList->setCurrentIndex(6);
        QCOMPARE(w.zoomFactor(), 1.0);
        QCOMPARE(w.zoomLabel->text(), QString("%100"));
        for (int i = 0; i < 10; ++i)
            w.zoomClick(Qt::LeftButton, QPoint(50, 50));
        QCOMPARE(w.zoomList->currentIndex(), int(PreviewWindow::UserDefined));
        QVERIFY(qFuzzyCompare(w.zoomFactor(), std::pow(1.5, 8)));
        QCOMPARE(w.zoomLabel->text(), QString("%2563"));
        // Right clicks from index 3 divide by 1.5 and stop once the factor is at or below 0.1. It
        // ends between 0.1 / 1.5 and 0.1.
        w.zoomList->setCurrentIndex(3);
        for (int i = 0; i < 10; ++i)
            w.zoomClick(Qt::RightButton, QPoint(5, 5));
        QVERIFY(w.zoomFactor() <= 0.1 && w.zoomFactor() > 0.1 / 1.5);

        // Side-by-side pages reset the zoom list to index 0, and fit width selects index 1.
        w.twoPagesButton->click();
        QCOMPARE(w.pagesSideBySide(), 2);
        QCOMPARE(w.zoomList->currentIndex(), 0);
        w.fitWidthButton->click();
        QCOMPARE(w.zoomList->currentIndex(), 1);
    }

    void pictureWindowFitsAndRestores()
    {
        QImage img(4000, 1000, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString file = tmp.filePath("genis.png");
        QVERIFY(img.save(file));
        PictureWindow w(file, "Akış Şeması");
        QCOMPARE(w.windowTitle(), QString("Akış Şeması"));
        const QRect full = w.geometry();
        QCOMPARE(w.image->size(), QSize(4000, 1000));
        w.fitToPageBox->setChecked(true);
        // fitScale gives the factor that fits the image into the unfitted window size. The window
        // then becomes the scaled image width plus 30 pixels.
        const double k = PictureWindow::fitScale(full.size(), QSize(4000, 1000));
        QCOMPARE(w.image->width(), qRound(4000 * k));
        QVERIFY(w.width() <= full.width());
        QCOMPARE(w.width(), w.image->width() + 30);
        // Clearing the box restores the image's real size and exactly the earlier geometry.
        w.fitToPageBox->setChecked(false);
        QCOMPARE(w.image->size(), QSize(4000, 1000));
        QCOMPARE(w.geometry(), full);

        // A tall flow scheme: the window with its title bar, the check box
        // and "Kapat" stay on the screen.
        QImage tall(800, 5000, QImage::Format_RGB32);
        tall.fill(Qt::white);
        const QString tallFile = tmp.filePath("uzun.png");
        QVERIFY(tall.save(tallFile));
        PictureWindow t(tallFile, "Akış Şeması");
        t.fitToPageBox->setChecked(true);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The title bar height is subtracted, so the whole frame, not only the client area, must
        // start on the screen.
        QVERIFY(t.geometry().top() - t.style()->pixelMetric(QStyle::PM_TitleBarHeight) >= screen.top());
        QVERIFY2(t.geometry().bottom() <= screen.bottom(), qPrintable(QString::number(t.geometry().bottom())));
        QVERIFY(t.image->height() + 30 + t.closeButton->sizeHint().height() <= t.height());
    }

    void previewWindowRendersAndCancels()
    {
        PrintDocument doc;
        doc.lines = pagedDocument(3);
        // The window comes back only after all three pages are rendered.
        PreviewWindow *w = printPreview(doc);
        QVERIFY(w);
        QCOMPARE(w->pageCount(), 3);
        QCOMPARE(w->pageLabel->text(), QString("Sayfa 1 / 3"));
        w->close();

        // "Vazgeç" while rendering: no preview.
        QTimer::singleShot(0, [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *s = qobject_cast<PrintStatusDialog *>(top))
                    s->cancelButton->click();
        });
        QVERIFY(printPreview(doc) == nullptr);
    }
};

QTEST_MAIN(TestViewerWindows)
#include "test_widgets.moc"
