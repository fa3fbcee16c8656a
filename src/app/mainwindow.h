#pragma once

#include "catalogue/grouptree.h"
#include "catalogue/history.h"
#include "catalogue/navigation.h"
#include "catalogue/pages.h"
#include "catalogue/slideshow.h"
#include "online/functionupdatehost.h"
#include "catalogue/ui/historywindow.h"
#include "catalogue/ui/slidepicture.h"
#include "platform/urlhandover.h"
#include "widgets/htmlviewer.h"
#include "widgets/htmlwindow.h"

#include <QDialog>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;

namespace catalogue
{
class CatalogueSource;
}

// The viewer of the catalogue pages in the main window.
using MainViewer = HtmlViewer;

// The main window of the program: the catalogue browser, from which every
// other window is opened.
// Form name: TFMAIN.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // A product's catalogue page (the report's product links).
    void showProductPage(const QString &code);
    enum View {
        GroupsView = 0,
        AllProductsView = 1,
        GroupView = 2,
        ProductView = 3,
        SearchView = 4,
        NewProductsView = 6
    };

    // `openUrl` hands web and mail addresses over; by default the desktop's.
    explicit MainWindow(UrlOpener openUrl = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The splash, closed when this window is first shown.
    void setSplash(QWidget *splash) { m_splash = splash; }
    // The catalogue read by the pages; by default the program's store.
    void setCatalogueSource(catalogue::CatalogueSource *source) { m_source = source; }
    // The random source of the slideshow (tests).
    void setRandomSource(catalogue::SlideshowOrder::RandomSource random);
    void showView(int view, int nodeIndex = 0);
    void setInfo(const QString &text);
    QString info() const;
    void addHistory(catalogue::HistoryKind kind, const QString &key, const QString &caption);
    void replayHistory(int index);
    void runCommandLink(const QString &text);
    void handleLink(const QString &target);
    void setClosePermission(bool allowed);
    void pauseSlideshow();
    void resumeSlideshow(bool immediateTick = false);
    void htmlWindowClosed();
    // The HTML window "Ürün Bilgileri" of the product pages, made when first
    // asked for; "Pencereyi kapat" hides it with the view.
    HtmlWindow *htmlWindow();
    // Runs a search for the words and shows its page (view 4).
    void search(const QString &words);

    const catalogue::NavigationHistory &history() const { return m_history; }
    const catalogue::GroupTree &groupTree() const { return m_tree; }
    const QStringList &slidePictures() const { return m_pictures; }
    bool closeAllowed() const { return m_close.isAllowed(); }
    // What stops the online window's running transfer when the program is
    // closed meanwhile (instead of refusing to close).
    void setTransferCanceller(std::function<void()> cancel) { m_cancelTransfer = std::move(cancel); }
    bool wasActivated() const { return m_activated; }
    // The steps applying an update package takes in this window: catalogue
    // closed and reopened, window disabled, information line, tree reloaded.
    online::FunctionUpdateHost updateHost();

    QTreeWidget *tree() const { return m_treeView; }
    QLineEdit *filterField() const { return m_filter; }
    MainViewer *viewer() const { return m_viewer; }
    SlidePicture *slidePicture() const { return m_slide; }
    QLabel *titleStrip() const { return m_title; }
    QWidget *treePanel() const { return m_treePanel; }
    QTimer *slideTimer() { return &m_slideTimer; }
    HistoryWindow *historyWindow() const { return m_historyWindow; }

    QAction *actUrunGruplari() const { return m_actUrunGruplari; }
    QAction *actTumUrunler() const { return m_actTumUrunler; }
    QAction *actYeniUrunler() const { return m_actYeniUrunler; }
    QAction *actGeri() const { return m_actGeri; }
    QAction *actIleri() const { return m_actIleri; }
    QAction *actTarihce() const { return m_actTarihce; }
    QAction *actBul() const { return m_actBul; }
    QComboBox *searchField() const { return m_searchField; }
    QProgressBar *progressBar() const { return m_progress; }
    QAction *actPencereyiKapat() const { return m_actPencereyiKapat; }
    QAction *actWeb() const { return m_actWeb; }
    QAction *actMail() const { return m_actMail; }
    QAction *actOnline() const { return m_actOnline; }
    QAction *actOzelMesaj() const { return m_actOzelMesaj; }
    QAction *actAyarlar() const { return m_actAyarlar; }
    QAction *actHakkinda() const { return m_actHakkinda; }
    QAction *actYardim() const { return m_actYardim; }
    QAction *actCikis() const { return m_actCikis; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createClient();
    void loadPictureList();
    void loadGroupTree();
    void treeSelectionChanged();
    void selectNode(int index);
    void filterChanged(const QString &text);
    void loadViewer(const QStringList &lines);
    void hideSlideshow();
    void closeView();
    void updateHistoryButtons();
    void showHistoryWindow();
    void slideTick();
    void transitionFinished();
    void runModal(const std::function<void()> &tool);
    // "&Dosyadan güncelle": a package chosen from disk applied to the data.
    void updateFromFile();
    // Opens a web address in the browser. Without a browser program: a beep.
    // When the browser cannot be started (or the address is no web address):
    // "İNTERNET bağlantısı kurulamadı.".
    void openWebAddress(const QString &address);
    // Starts a new mail to `address` with the subject. Without a mail program:
    // a beep; when it cannot be started: "Elektronik posta için bağlantı
    // kurulamadı.".
    void startMail(const QString &address, const QString &subject);
    bool handOver(const QUrl &url);
    catalogue::CatalogueSource *source();
    int language() const;
    // The page context of the window's pages: data folder, language, and
    // the progress bar of the status line.
    catalogue::PageContext pageContext();

    UrlOpener m_openUrl;
    QPointer<QWidget> m_splash;
    bool m_shown = false;
    bool m_activated = false;

    catalogue::NavigationHistory m_history;
    catalogue::GroupTree m_tree;
    catalogue::SlideshowOrder m_slides;
    catalogue::ClosePermission m_close;
    std::function<void()> m_cancelTransfer;
    QStringList m_pictures;
    QTimer m_slideTimer;

    catalogue::CatalogueSource *m_source = nullptr;
    std::unique_ptr<catalogue::CatalogueSource> m_ownSource;
    QPointer<HtmlWindow> m_htmlWindow;
    QPointer<HistoryWindow> m_historyWindow;
    QStringList m_searchItems;

    QLabel *m_title;
    QWidget *m_treePanel;
    QTreeWidget *m_treeView;
    QList<QTreeWidgetItem *> m_treeItems;
    QLineEdit *m_filter;
    QSplitter *m_splitter;
    MainViewer *m_viewer;
    SlidePicture *m_slide;
    QLabel *m_info;
    QProgressBar *m_progress;
    QComboBox *m_searchField;
    QToolButton *m_tarihceButton = nullptr;

    QAction *m_actUrunGruplari;
    QAction *m_actTumUrunler;
    QAction *m_actYeniUrunler;
    QAction *m_actBul;
    QAction *m_actHavuzHesaplari;
    QAction *m_actProforma;
    QAction *m_actGeri;
    QAction *m_actTarihce;
    QAction *m_actIleri;
    QAction *m_actOnline;
    QAction *m_actWeb;
    QAction *m_actMail;
    QAction *m_actHakkinda;
    QAction *m_actPencereyiKapat;
    QAction *m_actYardim;
    QAction *m_actCikis;
    QAction *m_actAyarlar;
    QAction *m_actBoruFiyatlari;
    QAction *m_actOzelMesaj;
    QAction *m_actDosyadanGuncelle;
    QAction *m_actBirimDonusum;
};
