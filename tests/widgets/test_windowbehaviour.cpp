/*
 * Checks the effects of WindowBehaviour, which initTestCase installs on the application before
 * every other test. The tests cover four behaviours. A wheel over an unfocused combo or number box
 * must scroll the surrounding panel and leave the value alone. A window that is too large or off
 * screen must open inside the available area, and a window without its own geometry must open
 * centred over its owner. Item views must get a ReadableRowDelegate tall enough for the test's
 * Turkish captions, unless they set their own delegate, and that delegate reports whether a text
 * is cut. ScrollingPanel and wheelOver supply the widgets and the wheel events.
 */
#include "widgets/windowbehaviour.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// A panel taller than its scroll area, with a combo box and a number box
// among many rows.
struct ScrollingPanel {
    // The window owns everything: the scroll area is its child, and the inner widget with the
    // boxes is handed to the area.
    QWidget window;
    QScrollArea *area = nullptr;
    QComboBox *combo = nullptr;
    QDoubleSpinBox *spin = nullptr;

    // The forty extra combo boxes make the inner widget far taller than the 200-pixel window. This
    // gives the vertical scroll bar a nonzero maximum, which the wheel test checks before relying
    // on scrolling.
    ScrollingPanel()
    {
        auto *inner = new QWidget;
        auto *column = new QVBoxLayout(inner);
        combo = new QComboBox(inner);
        // Three items, so that one wheel notch on the focused box can move the index away from 0
        // and the value visibly changes.
        combo->addItems({u"Kesintisiz"_s, u"Kesintili"_s, u"Gece"_s});
        spin = new QDoubleSpinBox(inner);
        spin->setRange(0, 100);
        // 14 lies inside the range 0..100, so a single step in either direction changes the value.
        spin->setValue(14);
        column->addWidget(combo);
        column->addWidget(spin);
        for (int i = 0; i < 40; ++i)
            column->addWidget(new QComboBox(inner));
        area = new QScrollArea(&window);
        area->setWidget(inner);
        area->setWidgetResizable(true);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(area);
        window.resize(300, 200);
    }
};

// Turns the wheel one notch down over the middle of a widget.
void wheelOver(QWidget *widget)
{
    // The event is aimed at the widget's centre and carries the matching global position. An angle
    // delta of (0, -120) is one standard notch towards the user. sendEvent delivers it
    // synchronously, so application-wide filters and the widget have handled it before the
    // function returns.
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Gives the combo's current index or the spin box's value as a double, so both kinds of box are
// compared by the same test code. Callers pass only the two boxes of ScrollingPanel.
double valueOf(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->currentIndex();
    return qobject_cast<QDoubleSpinBox *>(box)->value();
}

} // namespace

class TestWindowBehaviour : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wheelScrollsPanelPastUnfocusedBoxes_data();
    void wheelScrollsPanelPastUnfocusedBoxes();
    void wheelDoesNotGiveFocus();
    void frameInside_data();
    void frameInside();
    void windowOpensOnScreen();
    void windowOpensOverItsOwner();
    void rowsFitTurkishCapitals();
    void cutTextsAreKnown();
};

// Installing twice must still leave exactly one WindowBehaviour child of the application, which
// shows that repeated installation is harmless.
void TestWindowBehaviour::initTestCase()
{
    WindowBehaviour::install();
    WindowBehaviour::install(); // once only
    QCOMPARE(qApp->findChildren<WindowBehaviour *>().size(), 1);
}

// Runs the wheel test once over the combo box and once over the number box.
void TestWindowBehaviour::wheelScrollsPanelPastUnfocusedBoxes_data()
{
    QTest::addColumn<bool>("combo");
    QTest::newRow("combo box") << true;
    QTest::newRow("number box") << false;
}

void TestWindowBehaviour::wheelScrollsPanelPastUnfocusedBoxes()
{
    QFETCH(bool, combo);
    ScrollingPanel panel;
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    QWidget *box = combo ? static_cast<QWidget *>(panel.combo) : panel.spin;
    const double before = valueOf(box);
    QScrollBar *bar = panel.area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // The panel starts at the top, so a later nonzero scroll value can only come from the wheel.
    QCOMPARE(bar->value(), 0);

    // Without the focus the value stays and the panel scrolls.
    panel.window.activateWindow();
    // The test waits for activation because focus is only granted inside the active window. Moving
    // the focus to the scroll area then guarantees that the box under the wheel is unfocused.
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    panel.area->setFocus();
    QVERIFY(!box->hasFocus());
    wheelOver(box);
    QCOMPARE(valueOf(box), before);
    QVERIFY(bar->value() > 0);

    // With the focus the wheel changes the value, as the user means it.
    box->setFocus();
    QVERIFY(box->hasFocus());
    // The position after the first scroll is kept, so the next check can show that a wheel on the
    // focused box no longer moves the panel.
    const int scrolled = bar->value();
    wheelOver(box);
    QVERIFY(valueOf(box) != before);
    QCOMPARE(bar->value(), scrolled);
}

// The boxes keep StrongFocus, so the wheel alone never gives them focus. wheelChangesValue is
// false for the unfocused combo box and true for the scroll area, which is not a value box.
void TestWindowBehaviour::wheelDoesNotGiveFocus()
{
    ScrollingPanel panel;
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    QCOMPARE(panel.combo->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(panel.spin->focusPolicy(), Qt::StrongFocus);
    QVERIFY(!wheelChangesValue(panel.combo));
    QVERIFY(wheelChangesValue(panel.area)); // not a value box
}

void TestWindowBehaviour::frameInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    const QRect area(0, 30, 1440, 870); // a panel at the top
    // A frame that sticks out is moved back inside, and one larger than the area is cut down to
    // it. For the bottom-right row, the area ends at x 1440 and y 900, so the 600x400 frame moves
    // to 1440-600=840 and 900-400=500.
    QTest::newRow("inside") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    // The area starts at y 30, so a frame at y -10 is moved down to 30 and keeps its size.
    QTest::newRow("above the top") << QRect(0, -10, 1000, 700) << QRect(0, 30, 1000, 700);
    QTest::newRow("larger than the area")
        << QRect(-5, -10, 1480, 956) << QRect(0, 30, 1440, 870);
    QTest::newRow("off the bottom right")
        << QRect(1000, 800, 600, 400) << QRect(840, 500, 600, 400);
    QTest::newRow("off the left") << QRect(-300, 200, 400, 300) << QRect(0, 200, 400, 300);
}

void TestWindowBehaviour::frameInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    // The leading scope operator calls the free frameInside function rather than this test slot of
    // the same name.
    QCOMPARE(::frameInside(frame, QRect(0, 30, 1440, 870)), expected);
}

// The window starts above the area and is bigger than it. After show, the whole frame must lie
// within the area, and on failure the message prints the frame geometry.
void TestWindowBehaviour::windowOpensOnScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(area.left(), area.top() - 10, area.width() + 300, area.height() + 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(u"%1,%2 %3x%4"_s.arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));

    // A second show keeps the place the window has.
    window.hide();
    window.move(area.left() + 5, area.top() + 5);
    window.show();
    QCOMPARE(window.pos(), QPoint(area.left() + 5, area.top() + 5));
}

void TestWindowBehaviour::windowOpensOverItsOwner()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area.left() + 40, area.top() + 40, 600, 400);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    auto *tool = new QWidget(&owner, Qt::Window);
    tool->resize(200, 100);
    tool->show();
    QVERIFY(QTest::qWaitForWindowExposed(tool));
    // The tool window sets no position, so it is expected to be centred over its owner. A
    // Manhattan distance of up to 2 pixels allows for rounding.
    QVERIFY((tool->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2);

    // A window placed by its maker stays where it was put.
    auto *placed = new QWidget(&owner, Qt::Window);
    placed->setGeometry(area.left() + 10, area.top() + 20, 100, 80);
    placed->show();
    QVERIFY(QTest::qWaitForWindowExposed(placed));
    QCOMPARE(placed->geometry().topLeft(), QPoint(area.left() + 10, area.top() + 20));
}

void TestWindowBehaviour::rowsFitTurkishCapitals()
{
    QWidget window;
    auto *tree = new QTreeWidget(&window);
    tree->setUniformRowHeights(true);
    tree->addTopLevelItem(new QTreeWidgetItem({u"BRONZ GÖVDELİ ÇEKVALF"_s}));
    auto *table = new QTableWidget(2, 1, &window);
    table->setItem(0, 0, new QTableWidgetItem(u"İZMİR ÜRÜNLERİ"_s));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(tree);
    layout->addWidget(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The readable height must at least cover ascent plus descent. The tree, with uniform row
    // heights, and the table's first row must both reach it, and the tree's delegate must have
    // been replaced by ReadableRowDelegate.
    const int needed = readableRowHeight(tree->fontMetrics());
    QVERIFY(needed >= tree->fontMetrics().ascent() + tree->fontMetrics().descent());
    QVERIFY(tree->visualItemRect(tree->topLevelItem(0)).height() >= needed);
    QVERIFY(table->rowHeight(0) >= readableRowHeight(table->fontMetrics()));
    QVERIFY(qobject_cast<ReadableRowDelegate *>(tree->itemDelegate()));

    // A view that draws its rows with a delegate of its own keeps it, even one
    // declared without a meta-object of its own (the converter's result list
    // lost its texts so).
    struct OwnDelegate : QStyledItemDelegate {
        using QStyledItemDelegate::QStyledItemDelegate;
    };
    auto *list = new QListWidget(&window);
    auto *own = new OwnDelegate(list);
    list->setItemDelegate(own);
    layout->addWidget(list);
    list->show();
    // Pending events from adding and showing the list are processed first, so any replacement of
    // its delegate would already have happened by the time of the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(list->itemDelegate(), own);
}

void TestWindowBehaviour::cutTextsAreKnown()
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    auto *longItem = new QTreeWidgetItem({u"TEMİZLİK EKİPMANLARI VE HAVUZ ROBOTLARI"_s});
    auto *shortItem = new QTreeWidgetItem({u"POMPA"_s});
    tree.addTopLevelItems({longItem, shortItem});
    // At 120 pixels wide, the long caption cannot fit in its row while "POMPA" can, so isElided
    // must be true for the first item and false for the second.
    tree.resize(120, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    auto *delegate = qobject_cast<ReadableRowDelegate *>(tree.itemDelegate());
    QVERIFY(delegate);

    // Builds the style option the way the view would for each item: the item's visual rectangle,
    // the tree's font and metrics, and the tree as widget, so the delegate measures with the same
    // values used for painting.
    auto optionFor = [&](QTreeWidgetItem *item) {
        QStyleOptionViewItem option;
        option.initFrom(tree.viewport());
        option.rect = tree.visualItemRect(item);
        option.font = tree.font();
        option.fontMetrics = tree.fontMetrics();
        option.widget = &tree;
        return option;
    };
    const QModelIndex longIndex = tree.indexFromItem(longItem);
    const QModelIndex shortIndex = tree.indexFromItem(shortItem);
    QVERIFY(delegate->isElided(optionFor(longItem), longIndex));
    QVERIFY(!delegate->isElided(optionFor(shortItem), shortIndex));
}

QTEST_MAIN(TestWindowBehaviour)
#include "test_windowbehaviour.moc"
