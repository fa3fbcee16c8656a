#include "support/fakedialogs.h"

#include "app/mainwindow.h"
#include "catalogue/cataloguefixture.h"
#include "catalogue/pages.h"
#include "catalogue/ui/toolpicture.h"
#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "foundation/ui/aboutdialog.h"
#include "widgets/htmlwindow.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

using namespace catalogue;

namespace
{

// Clicks the first link whose text is `text` in the viewer.
bool clickLink(QTextBrowser *viewer, const QString &text)
{
    QTextDocument *doc = viewer->document();
    const QTextCursor found = doc->find(text);
    if (found.isNull())
        return false;
    QTextCursor c(doc);
    c.setPosition(found.selectionStart() + 1);
    const QPoint at = viewer->cursorRect(c).center();
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void treeLoads();
    void groupLinkAndHistory();
    void historyWindow();
    void filterSelectsNode();
    void searchFieldAndEchoedWords();
    void progressWhileBuilding();
    void closeRefusedDuringDownload();
    void commandLinksAndHandOver();
    void productCodeOnGroupPage();
    void slideshowRunsAndPauses();
    void missingTreeFile();
    void closesSplash();

private:
    // Shows the window on the fixture's catalogue; false when it never shows.
    bool showOnFixture(MainWindow &w)
    {
        w.setCatalogueSource(&m_data.source());
        w.resize(900, 600);
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }

    CatalogueFixture m_data;
    int m_pumps = 0;
    int m_circulation = 0;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_data.isValid());
    m_pumps = m_data.group(0, "01", "POMPALAR");
    m_circulation = m_data.group(m_pumps, "0101", "Sirkülasyon Pompaları");
    m_data.group(0, "02", "SU ARITMA");
    m_data.product("P1", "Mavi Pompa");
    m_data.link("P1", m_circulation);
    const QString tree = u"\001ORVAK Ürün Grupları\r\n"
                         u"\t01\001POMPALAR\r\n"
                         u"\t\t0101\001Sirkülasyon Pompaları\r\n"
                         u"\t02\001SU ARITMA\r\n"
                         u"\t\t0201\001Filtre Medyası\r\n"_s;
    QVERIFY(m_data.writeFile("data/grup.tre", cp1254::encode(tree)));
    QVERIFY(m_data.writeFile("data/orvakgrup.html",
                             "<html><body><p>Resimler: [RESIMPATH]</p>\r\n"
                             "<p><a href=\"[G]0101\">Sirkulasyon</a></p></body></html>\r\n"));
    appState().dataFolder = m_data.dataFolder();
    appState().catalogueLanguage = 0;
    appState().dataReady = true;
    appState().webAvailable = false;
}

void TestMainWindow::treeLoads()
{
    FakeDialogs fake;
    MainWindow w;
    QVERIFY(fake.log.isEmpty());
    QTreeWidget *tree = w.tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), u"ORVAK Ürün Grupları"_s);
    QVERIFY(root->isExpanded());
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(1)->child(0)->text(0), u"Filtre Medyası"_s);
    QVERIFY(root->child(0)->font(0).bold());
    QVERIFY(!root->child(0)->child(0)->font(0).bold());
    QCOMPARE(w.groupTree().nodes().at(2).code, u"0101"_s);
    // Commands of tools that are not part of the window are there, disabled.
    QVERIFY(!w.actOnline()->isEnabled());
    QVERIFY(!w.actWeb()->isEnabled()); // no browser
    QVERIFY(!w.actOzelMesaj()->isVisible());
    QVERIFY(!w.actPencereyiKapat()->isEnabled());
    QVERIFY(!w.actGeri()->isEnabled());
    QVERIFY(!w.actTarihce()->isEnabled());
}

void TestMainWindow::groupLinkAndHistory()
{
    FakeDialogs fake;
    MainWindow w;
    QVERIFY(showOnFixture(w));

    w.actUrunGruplari()->trigger();
    QVERIFY(w.treePanel()->isVisible());
    QVERIFY(w.viewer()->isVisible());
    QVERIFY(!w.slidePicture()->isVisible());
    QCOMPARE(w.titleStrip()->text(), u"Ürün Grupları"_s);
    QVERIFY(w.actPencereyiKapat()->isEnabled());
    QCOMPARE(w.history().count(), 1);
    QCOMPARE(w.history().entry(0).kind, HistoryKind::Groups);
    QVERIFY(w.viewer()->toPlainText().contains("Resimler: " + m_data.dataFolder()));

    // A click on "[G]0101" shows that group's page and records it.
    QVERIFY(clickLink(w.viewer(), "Sirkulasyon"));
    QTRY_COMPARE(w.history().count(), 2);
    const HistoryEntry group = w.history().entry(1);
    QCOMPARE(group.kind, HistoryKind::Group);
    QCOMPARE(group.key, u"2"_s);
    QCOMPARE(group.caption, u"POMPALAR / Sirkülasyon Pompaları"_s);
    QCOMPARE(w.tree()->currentItem()->text(0), u"Sirkülasyon Pompaları"_s);
    QCOMPARE(w.info(), u"  POMPALAR / Sirkülasyon Pompaları"_s);
    QVERIFY(w.viewer()->toPlainText().contains("Mavi Pompa"));
    QVERIFY(w.actGeri()->isEnabled());
    QVERIFY(!w.actIleri()->isEnabled());

    // Back to the groups page and forward again: nothing new is recorded.
    w.actGeri()->trigger();
    QCOMPARE(w.history().selected(), 0);
    QCOMPARE(w.tree()->currentItem()->text(0), u"ORVAK Ürün Grupları"_s);
    QVERIFY(w.viewer()->toPlainText().contains("Resimler:"));
    QVERIFY(!w.actGeri()->isEnabled());
    QVERIFY(w.actIleri()->isEnabled());
    w.actIleri()->trigger();
    QCOMPARE(w.history().selected(), 1);
    QCOMPARE(w.history().count(), 2);
    QVERIFY(w.viewer()->toPlainText().contains("Mavi Pompa"));
    QVERIFY(w.history().isRecording());

    // Back, then a new page: appended after the last entry.
    w.actGeri()->trigger();
    w.actTumUrunler()->trigger();
    QCOMPARE(w.history().count(), 3);
    QCOMPARE(w.history().selected(), 2);
    QCOMPARE(w.history().entry(2).kind, HistoryKind::AllProducts);
    QVERIFY(!w.treePanel()->isVisible());

    // "Pencereyi kapat" returns to the slideshow.
    w.actPencereyiKapat()->trigger();
    QVERIFY(!w.viewer()->isVisible());
    QVERIFY(w.slidePicture()->isVisible());
    QVERIFY(!w.titleStrip()->isVisible());
    QVERIFY(!w.actPencereyiKapat()->isEnabled());
    QVERIFY(fake.log.isEmpty());
}

// How many pixels of a row (of `height` pixels from `top`, right of x = 30)
// have the colour.
static int pixelsOf(const QImage &image, int top, int height, QColor colour)
{
    int n = 0;
    for (int y = top; y < top + height && y < image.height(); ++y)
        for (int x = 30; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

void TestMainWindow::historyWindow()
{
    FakeDialogs fake;
    MainWindow w;
    QVERIFY(showOnFixture(w));
    w.actUrunGruplari()->trigger();
    QVERIFY(clickLink(w.viewer(), "Sirkulasyon"));
    QTRY_COMPARE(w.history().count(), 2);
    w.search(u"mavi"_s);
    QCOMPARE(w.history().count(), 3);

    // "Tarihçe" opens the list just below its button, the last row selected.
    QVERIFY(w.actTarihce()->isEnabled());
    w.actTarihce()->trigger();
    HistoryWindow *h = w.historyWindow();
    QVERIFY(h && h->isVisible());
    QCOMPARE(h->windowTitle(), u"Tarihçe"_s);
    QWidget *button = w.findChild<QToolBar *>()->widgetForAction(w.actTarihce());
    QVERIFY(button);
    QCOMPARE(h->pos(), button->mapToGlobal(QPoint(0, button->height() + 2)));
    QListWidget *list = h->list();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(1)->text(), u"POMPALAR / Sirkülasyon Pompaları"_s);
    QCOMPARE(list->item(2)->text(), u"Arama for \"mavi\""_s);
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(list->visualItemRect(list->item(0)).height(), 24);

    // Drawn rows: white with the kind's colour, the selected one black with
    // lime text; the kind's picture stands left of the caption.
    QVERIFY(QTest::qWaitForWindowExposed(h));
    const QImage image = list->viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(28, 2), QColor(Qt::white));
    QVERIFY(pixelsOf(image, 0, 24, QColor(0x80, 0, 0)) > 0);  // groups: maroon
    QVERIFY(pixelsOf(image, 24, 24, QColor(0, 0, 0x80)) > 0); // group: navy
    QCOMPARE(pixelsOf(image, 48, 24, QColor(0x80, 0, 0x80)), 0);
    QCOMPARE(image.pixelColor(28, 50), QColor(Qt::black));
    QVERIFY(pixelsOf(image, 48, 24, QColor(0, 255, 0)) > 0);
    QImage picture(24, 24, image.format());
    picture.fill(Qt::white);
    QPainter(&picture).drawPixmap(0, 0,
                                  toolPicture(HistoryWindow::kindPicture(HistoryKind::Group)));
    QCOMPARE(image.copy(5, 24, 24, 24), picture);

    // A double click replays its row and closes the list; nothing is recorded.
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!h->isVisible());
    QCOMPARE(w.history().selected(), 1);
    QCOMPARE(w.history().count(), 3);
    QVERIFY(w.viewer()->toPlainText().contains("Mavi Pompa"));
    QCOMPARE(w.tree()->currentItem()->text(0), u"Sirkülasyon Pompaları"_s);
}

void TestMainWindow::filterSelectsNode()
{
    FakeDialogs fake;
    MainWindow w;
    w.setCatalogueSource(&m_data.source());
    w.show();
    w.showView(MainWindow::GroupsView, 0);
    QTest::keyClicks(w.filterField(), "su");
    QCOMPARE(w.filterField()->text(), u"SU"_s);
    QCOMPARE(w.tree()->currentItem()->text(0), u"SU ARITMA"_s);
    QTest::keyClicks(w.filterField(), "x");
    QCOMPARE(w.tree()->currentItem()->text(0), u"SU ARITMA"_s);
    // A caption in mixed case with Turkish letters: both sides upper-cased
    // the Turkish way.
    w.filterField()->clear();
    QTest::keyClicks(w.filterField(), "filtre m");
    QCOMPARE(w.filterField()->text(), u"FİLTRE M"_s);
    QCOMPARE(w.tree()->currentItem()->text(0), u"Filtre Medyası"_s);
}

void TestMainWindow::searchFieldAndEchoedWords()
{
    FakeDialogs fake;
    MainWindow w;
    QVERIFY(showOnFixture(w));
    // "Bul" only while the field holds more than blanks.
    QVERIFY(!w.actBul()->isEnabled());
    QTest::keyClicks(w.searchField()->lineEdit(), "  ");
    QVERIFY(!w.actBul()->isEnabled());
    QTest::keyClicks(w.searchField()->lineEdit(), "<b>mavi</b>");
    QVERIFY(w.actBul()->isEnabled());
    QTest::keyClick(w.searchField()->lineEdit(), Qt::Key_Return);
    // The words are echoed as typed, not obeyed as markup.
    QVERIFY2(w.viewer()->toPlainText().contains(u"[<b>mavi</b>] için"_s),
             qPrintable(w.viewer()->toPlainText()));
    QCOMPARE(w.history().entry(w.history().count() - 1).kind, HistoryKind::Search);
    QCOMPARE(w.searchField()->currentText(), u"<b>mavi</b>"_s);
    QVERIFY(w.actBul()->isEnabled());
    w.searchField()->setCurrentText(QString());
    QVERIFY(!w.actBul()->isEnabled());
    QVERIFY(fake.log.isEmpty());
}

// The group page, the product page and a search move the progress bar of the
// status line, which is hidden again when they are done.
void TestMainWindow::progressWhileBuilding()
{
    FakeDialogs fake;
    MainWindow w;
    QVERIFY(showOnFixture(w));
    QProgressBar *bar = w.progressBar();
    QList<int> maxima;
    connect(bar, &QProgressBar::valueChanged, bar, [&](int) { maxima << bar->maximum(); });
    const auto built = [&](const std::function<void()> &build) {
        maxima.clear();
        build();
        return !maxima.isEmpty() && bar->isHidden();
    };
    QVERIFY(built([&] { w.runCommandLink("G01"); }));
    QCOMPARE(maxima.last(), 2); // the group and the one below it
    QVERIFY(built([&] { w.showProductPage("P1"); }));
    QCOMPARE(maxima.last(), 3); // its two groups, and the page
    QVERIFY(built([&] { w.search(u"mavi"_s); }));
    QCOMPARE(maxima.last(), 100);
    w.htmlWindow()->close();
}

void TestMainWindow::closeRefusedDuringDownload()
{
    FakeDialogs fake;
    MainWindow w;
    w.show();
    w.setClosePermission(false);
    QVERIFY(!w.actCikis()->isEnabled());
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(fake.lastText(),
             u"Lütfen Kapatma düğmesi aktif olana kadar bekleyiniz."_s);
    w.setClosePermission(true);
    QVERIFY(w.actCikis()->isEnabled());
    QVERIFY(w.close());
}

void TestMainWindow::commandLinksAndHandOver()
{
    FakeDialogs fake;
    QList<QUrl> handed;
    appState().webAvailable = true;
    MainWindow w([&handed](const QUrl &url) {
        handed << url;
        return true;
    });
    w.setCatalogueSource(&m_data.source());
    w.show();

    w.runCommandLink("g 0101 ");
    QCOMPARE(w.tree()->currentItem()->text(0), u"Sirkülasyon Pompaları"_s);
    w.runCommandLink("G9999"); // not in the tree: nothing happens
    w.runCommandLink("Z");
    QCOMPARE(w.history().count(), 1);

    w.runCommandLink("iwww.orvak.com.tr");
    w.runCommandLink("İfile:///etc/passwd"); // no web address: never handed over
    w.runCommandLink("Psatis@orvak.com.tr?attach=/etc/passwd");
    QCOMPARE(handed.size(), 2);
    QCOMPARE(handed.at(0).host(), u"www.orvak.com.tr"_s);
    QCOMPARE(handed.at(1).scheme(), u"mailto"_s);
    QVERIFY(!handed.at(1).hasQuery()); // the address adds no header fields
    QCOMPARE(fake.allTexts(), QStringList{u"İNTERNET bağlantısı kurulamadı."_s});

    // A page's mail link carries the catalogue subject.
    w.handleLink("mailto:bayi@orvak.com.tr");
    QCOMPARE(handed.size(), 3);
    QCOMPARE(handed.at(2).path(), u"bayi@orvak.com.tr"_s);
    QCOMPARE(QUrlQuery(handed.at(2)).queryItemValue("subject", QUrl::FullyDecoded),
             u"ORVAK Ürün Kataloğu - 2008"_s);

    appState().webAvailable = false;
}

void TestMainWindow::productCodeOnGroupPage()
{
    FakeDialogs fake;
    QList<QUrl> handed;
    appState().webAvailable = true;
    MainWindow w([&handed](const QUrl &url) {
        handed << url;
        return true;
    });
    QVERIFY(showOnFixture(w));

    // The code in a group page's product table opens the product's page in
    // the window "Ürün Bilgileri".
    w.runCommandLink("G0101");
    QVERIFY(w.viewer()->toPlainText().contains("Mavi Pompa"));
    const int before = w.history().count();
    QVERIFY(clickLink(w.viewer(), "P1"));
    HtmlWindow *product = w.htmlWindow();
    QTRY_VERIFY(product->isVisible());
    QCOMPARE(product->windowTitle(), kProductPageCaption);
    QVERIFY(product->viewer->lines().join(u'\n').contains("ORVAK Ürünler : P1"));
    QCOMPARE(w.history().count(), before + 1);
    QCOMPARE(w.history().entry(before).kind, HistoryKind::Product);
    QCOMPARE(w.history().entry(before).key, u"P1"_s);

    // "Pencereyi kapat" closes the product window with the view; the history
    // stays where it is.
    w.actPencereyiKapat()->trigger();
    QVERIFY(!product->isVisible());
    QVERIFY(!w.viewer()->isVisible());
    QCOMPARE(w.history().selected(), before);
    // Closing it by hand steps the history back.
    w.showProductPage("P1");
    QVERIFY(product->isVisible());
    const int selected = w.history().selected();
    product->close();
    QCOMPARE(w.history().selected(), selected - 1);

    // A web address in a page goes to the browser; a file link goes nowhere.
    w.handleLink("https://www.orvak.com.tr/katalog");
    w.handleLink("file:///etc/passwd");
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).host(), u"www.orvak.com.tr"_s);
    QVERIFY(fake.log.isEmpty());
    appState().webAvailable = false;
}

void TestMainWindow::slideshowRunsAndPauses()
{
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(m_data.dataFolder() + "jpg/" + name) ||
                (QDir().mkpath(m_data.dataFolder() + "jpg") &&
                 img.save(m_data.dataFolder() + "jpg/" + name)));
    }
    QVERIFY(m_data.writeFile("data/jpg/jpg.lst", "a.png\r\nb.png\r\nc.png\r\n"));
    FakeDialogs fake;
    MainWindow w;
    w.setRandomSource([n = 0](int bound) mutable { return n++ % bound; });
    QCOMPARE(w.slidePictures(), QStringList({"a.png", "b.png", "c.png"}));
    w.show();
    w.resumeSlideshow(true);
    QVERIFY(w.slidePicture()->isTransitionRunning());
    QCOMPARE(w.slidePicture()->effect(), 1);
    QVERIFY(!w.slideTimer()->isActive());
    QTRY_VERIFY(w.slideTimer()->isActive()); // started again when the transition ends

    // Opening a view pauses the show; closing the view resumes it.
    w.actUrunGruplari()->trigger();
    QVERIFY(!w.slideTimer()->isActive());
    w.actPencereyiKapat()->trigger();
    QVERIFY(w.slideTimer()->isActive());
}

void TestMainWindow::missingTreeFile()
{
    CatalogueFixture empty;
    appState().dataFolder = empty.dataFolder();
    FakeDialogs fake;
    {
        MainWindow w;
        QCOMPARE(w.tree()->topLevelItemCount(), 0);
    }
    QCOMPARE(fake.log.size(), 1);
    QCOMPARE(fake.log.first().kind, FakeDialogs::Kind::Error);
    QCOMPARE(fake.lastText(), empty.dataFolder() + "grup.tre\r\nbulunamadı.");
    QVERIFY(!appState().dataReady);
    appState().dataFolder = m_data.dataFolder();
    appState().dataReady = true;
}

void TestMainWindow::closesSplash()
{
    QPointer<AboutDialog> splash = showSplash();
    QVERIFY(splash->isVisible());
    QVERIFY(!splash->okButton()->isVisibleTo(splash));
    MainWindow main;
    QCOMPARE(main.windowTitle(), QString("ORVAK Fiyat Kataloğu ve Hesap - 2008"));
    main.setSplash(splash);
    main.show();
    QTRY_VERIFY(!splash); // closed and deleted
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
