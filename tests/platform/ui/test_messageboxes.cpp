#include "platform/ui/qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

// Two windows of the program: the catalogue behind, the calculation in
// front and active.
struct TwoWindows {
    QWidget catalogue;
    QWidget calculation;

    bool show()
    {
        catalogue.setWindowTitle(u"Katalog"_s);
        calculation.setWindowTitle(u"Hesap"_s);
        catalogue.resize(500, 400);
        calculation.resize(400, 300);
        catalogue.show();
        calculation.show();
        calculation.activateWindow();
        return QTest::qWaitForWindowActive(&calculation);
    }
};

// What the box showed while it was open.
struct SeenBox {
    QString title;
    QString text;
    QPointer<QWidget> parent;
    Qt::WindowModality modality = Qt::NonModal;
    QStringList buttons;
};

// Answers the next box with the button of `answer` once it is shown.
void answerNextBox(SeenBox &seen, QMessageBox::StandardButton answer)
{
    QTimer::singleShot(0, [&seen, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.parent = box->parentWidget();
        seen.modality = box->windowModality();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        box->button(answer)->click();
    });
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void boxBelongsToActiveWindow();
    void everyKindIsTitledAndAnswered();
};

void TestMessageBoxes::boxBelongsToActiveWindow()
{
    TwoWindows windows;
    QVERIFY(windows.show());
    // The dialogs were made for the catalogue window; the box still goes to
    // the window the user works in.
    const std::unique_ptr<QMessageBox> box = QtDialogs::makeMessageBox(
        &windows.catalogue, QMessageBox::Information, u"Kaydedildi.\r\nTamam."_s, QMessageBox::Ok);
    QCOMPARE(box->parentWidget(), &windows.calculation);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->windowTitle(), u"ORVAK"_s);
    QCOMPARE(box->text(), u"Kaydedildi.\nTamam."_s);
    QCOMPARE(box->button(QMessageBox::Ok)->text(), u"Tamam"_s);

    // With no window active the box goes to the window it was made for.
    windows.calculation.hide();
    windows.catalogue.hide();
    QTRY_VERIFY(!QApplication::activeWindow());
    const std::unique_ptr<QMessageBox> later = QtDialogs::makeMessageBox(
        &windows.catalogue, QMessageBox::Critical, u"Hata"_s, QMessageBox::Ok);
    QCOMPARE(later->parentWidget(), &windows.catalogue);
}

void TestMessageBoxes::everyKindIsTitledAndAnswered()
{
    TwoWindows windows;
    QVERIFY(windows.show());
    QtDialogs dialogs(&windows.catalogue);

    SeenBox info;
    answerNextBox(info, QMessageBox::Ok);
    dialogs.showInfo(u"Dosya kaydedildi."_s);
    // The window that asked is the one in front again.
    QTRY_COMPARE(QApplication::activeWindow(), &windows.calculation);
    QCOMPARE(info.title, u"ORVAK"_s);
    QCOMPARE(info.parent.data(), &windows.calculation);
    QCOMPARE(info.modality, Qt::WindowModal);

    SeenBox error;
    answerNextBox(error, QMessageBox::Ok);
    dialogs.showError(u"Dosya yazılamadı."_s);
    // The window that asked is the one in front again.
    QTRY_COMPARE(QApplication::activeWindow(), &windows.calculation);
    QCOMPARE(error.title, u"ORVAK"_s);
    QCOMPARE(error.parent.data(), &windows.calculation);

    SeenBox question;
    answerNextBox(question, QMessageBox::No);
    QVERIFY(!dialogs.askYesNo(u"Silinsin mi?"_s));
    // The window that asked is the one in front again.
    QTRY_COMPARE(QApplication::activeWindow(), &windows.calculation);
    QCOMPARE(question.title, u"ORVAK"_s);
    QVERIFY(question.buttons.contains(u"&Evet"_s));
    QVERIFY(question.buttons.contains(u"&Hayır"_s));

    SeenBox unsaved;
    answerNextBox(unsaved, QMessageBox::Cancel);
    QCOMPARE(dialogs.askYesNoCancel(u"Verilerde değişiklik yaptınız. Kaydetmek ister misiniz?"_s),
             Dialogs::Answer::Cancel);
    QCOMPARE(unsaved.parent.data(), &windows.calculation);
    QVERIFY(unsaved.buttons.contains(u"&Vazgeç"_s));
    QTRY_COMPARE(QApplication::activeWindow(), &windows.calculation);
}

QTEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"
