// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "connectdialog.h"
#include "controlnames.h"
#include "fakebrowser.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "pressway.h"

using namespace kamiro;
using kamiro::test::FakeBrowser;
using kamiro::test::ModalDriver;
using kamiro::test::PressWay;
namespace connectNames = kamiro::controlNames::connectDialog;

namespace {

// The dialog over a window; press and release record what they got, the press answering "message
// shown" as the test says. Hosts come from a fake browser, silent until told (or none).
struct Fixture {
    // Members are set up in this order. The browsers must stay above the dialog, whose initializer
    // already calls browsers.maker().
    QWidget window;
    QStringList calls;
    bool pressShowsMessage = false;
    test::FakeBrowsers browsers;
    ConnectDialog* dialog;

    // Without discovery the dialog gets an empty BrowserMaker, as in a program that cannot look
    // for hosts at all.
    explicit Fixture(bool discovery = true)
        : dialog(new ConnectDialog(
              [this](const QString& handle, const QString& address, const QString& port) {
                  // One string per call keeps both the order of the calls and their texts, so a
                  // test compares the whole history at once. An empty field leaves nothing between
                  // the bars.
                  calls << u"press "_qs + handle + u'|' + address + u'|' + port;
                  return pressShowsMessage;
              },
              [this](const QString& handle) { calls << u"release "_qs + handle; }, &window,
              discovery ? browsers.maker() : BrowserMaker())) {
        window.resize(650, 440);
        window.show();
        dialog->show();
        // The tests send keys to QApplication::focusWidget(), which is reliable only once the
        // dialog is the active window.
        if (!QTest::qWaitForWindowActive(dialog)) {
            // QVERIFY would just return from this constructor and let the test run on with a
            // dialog that has no focus, so the program stops here instead.
            qFatal("dialog not active");
        }
    }
    // Call this only while a dialog made with discovery is alive. Once the dialog is deleted,
    // current() is null and there is nothing to dereference.
    FakeBrowser& browser() { return *browsers.current(); }
    template <typename T>
    T* get(const QString& name) {
        // The lookup goes by object name and type, and gives null when no child matches both.
        return dialog->findChild<T*>(name);
    }
    // 1 the handle, 2 the address, 3 the port.
    QLineEdit* text(int n) {
        // The numbers follow the fields from top to bottom, not the Tab order, in which the port
        // comes after both buttons. Anything but 1 to 3 would read outside this array.
        const char* fields[] = {connectNames::handleBox, connectNames::addressBox,
                                connectNames::portBox};
        return get<QLineEdit>(fields[n - 1]);
    }
    QPushButton* ok() { return get<QPushButton>(connectNames::okButton); }
    QPushButton* cancel() { return get<QPushButton>(connectNames::cancelButton); }
    QTreeView* list() { return get<QTreeView>(connectNames::hostList); }
    QLabel* status() { return get<QLabel>(connectNames::discoveryStatus); }
    void fill() {
        text(1)->setText(u"太郎"_qs);
        text(2)->setText(u"127.0.0.1"_qs);
        text(3)->setText(u"5000"_qs);
    }
};

// This is what the press callback records after fill(), so the two must change together.
const QString kPress = u"press 太郎|127.0.0.1|5000"_qs;
const QString kRelease = u"release 太郎"_qs;

// A column "way", a row per way.
void ways(std::initializer_list<PressWay> list) {
    QTest::addColumn<PressWay>("way");
    for (PressWay way : list) {
        QTest::newRow(kamiro::test::describe(way)) << way;
    }
}

// Two Tabs from the handle, as a user goes.
void tabToOk(Fixture& f) {
    // The focus widget is looked up again for each Tab, because the first one has already moved it
    // from the handle to the address.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() != f.ok()) {
        qFatal("Tab did not reach OK");
    }
}

// Top down, "handle/machine/address/port/free".
QStringList shownRows(QTreeView* list) {
    // A cell without data becomes an empty string, so a host with no known free places ends in a
    // slash. Splitting the row at the slashes still gives five cells.
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            cells << model->index(row, column).data().toString();
        }
        rows << cells.join(u'/');
    }
    return rows;
}

// Near the row's left end, in the viewport whatever the column widths.
QPoint rowPlace(QTreeView* list, int row) {
    // The height comes from the row's own rectangle, so this follows the row wherever the sorting
    // has put it. The result is in viewport coordinates, which is where the clicks are sent.
    return {8, list->visualRect(list->model()->index(row, 0)).center().y()};
}

// Five Tabs from the handle, as a user goes.
void tabToList(Fixture& f) {
    // The stops are the address, OK, cancel, the port and the list.
    for (int n = 0; n < 5; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    if (QApplication::focusWidget() != f.list()) {
        qFatal("Tab did not reach the list");
    }
}

// Found out of sorted order.
const FoundHost kSuzuki =
    FakeBrowser::host(u"すずき"_qs, u"suzuki-pc"_qs, 6000, u"192.168.1.40"_qs);
// In the sorted list this host is row 1 and すずき is row 0, since す comes before せ.
const FoundHost kSensei =
    FakeBrowser::host(u"せんせい"_qs, u"kyoushitsu"_qs, 5000, u"192.168.1.23"_qs);

// せんせい is found first but shown second, so a list that kept the order of finding would give the
// wrong rows.
void findTwo(Fixture& f) {
    f.browser().find(kSensei);
    f.browser().find(kSuzuki);
}

}  // namespace

// Each test builds its own Fixture, or its own dialog, works it through simulated keys, clicks and
// browser events, and then compares the recorded calls, the field texts or the rows shown. The
// press callback stands for connecting and the release callback for joining, so most button tests
// come down to the order of those two strings. Focus matters throughout: helpers that go by Tab
// stop the program when they land elsewhere. Host tests feed the fake browser and read the list
// back through its model.
class TestConnectDialog : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls initTestCase() once before the tests, so the application is set up before any
    // dialog is made.
    void initTestCase() { JapaneseUi::install(*qApp); }
    void layout();
    void focusStartsInTheHandleAndTabsThroughInOrder();
    void handleTakesEightCharacters();
    void pressAndReleaseWithAnyMouseButton_data();
    void pressAndReleaseWithAnyMouseButton();
    void everyWayOfPressingOkPressesThenReleases_data();
    void everyWayOfPressingOkPressesThenReleases();
    void releaseOfAPressThatShowedAMessageDoesNothing_data();
    void releaseOfAPressThatShowedAMessageDoesNothing();
    void releaseOutsideTheButtonEndsThePress();
    void holdingSpacePressesOnceAndReleasesAtTheEnd();
    void aMessageBoxThatTookTheReleaseEndsThePress_data();
    void aMessageBoxThatTookTheReleaseEndsThePress();
    void keysElsewhereActivateNothing_data();
    void keysElsewhereActivateNothing();
    void cancelAndCloseBoxDiscard_data();
    void cancelAndCloseBoxDiscard();
    void thePartsControlsKeepTheirPlaces_data();
    void thePartsControlsKeepTheirPlaces();
    void rowsAreSortedAndFollowTheBrowser();
    void choosingARowFillsTheAddressAndPort_data();
    void choosingARowFillsTheAddressAndPort();
    void rowsThatMoveUnderTheChoiceFillNothing();
    void takingARowMovesToOkAndOkJoins_data();
    void takingARowMovesToOkAndOkJoins();
    void hostileNamesAreShownCutAndClean();
    void aThousandServicesFillTheListAndTypingGoesOn();
    void unavailableShowsTheLineAndTypingStillWorks_data();
    void unavailableShowsTheLineAndTypingStillWorks();
    void withoutABrowserTheListStaysEmpty();
    void theBrowserLivesWhileTheDialogDoes();
};

void TestConnectDialog::layout() {
    Fixture f;
    QCOMPARE(f.dialog->windowTitle(), u"Serverに接続する"_qs);
    // The fields' 233 × 155 at the top left, the hosts under them.
    QCOMPARE(f.dialog->size(), QSize(376, 348));
    for (QWidget* partOf : QList<QWidget*>{f.ok(), f.cancel(), f.text(3)}) {
        // The rectangle covers x 0 to 232 and y 0 to 154. The cancel button, at x 160 and 65 wide,
        // ends at 224.
        QVERIFY(QRect(0, 0, 233, 155).contains(partOf->geometry()));
    }
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    QCOMPARE(f.dialog->minimumSize(), f.dialog->maximumSize());
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    QStringList captions;
    // The children come in the order they were added to the dialog, so this comparison also fixes
    // the order in which the labels are made.
    for (QLabel* label : f.dialog->findChildren<QLabel*>()) {
        captions << label->text();
    }
    // The list's caption, and the line under it, empty while hosts can be found.
    QCOMPARE(captions, (QStringList{u"ハンドルネーム"_qs, u"IPアドレス"_qs, u"ポート番号"_qs,
                                    u"見つかったホスト"_qs, QString()}));
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(f.text(n)->text().isEmpty());
        QCOMPARE(f.text(n)->x(), 80);
    }
    QCOMPARE(f.ok()->text(), u"OK"_qs);
    QCOMPARE(f.cancel()->text(), u"キャンセル"_qs);
    // Both below the fields, side by side at the right.
    QCOMPARE(f.ok()->y(), f.cancel()->y());
    QVERIFY(f.ok()->y() > f.text(3)->geometry().bottom());
    QVERIFY(f.cancel()->geometry().right() <= f.dialog->width());
    // In a QDialog, buttons are autoDefault unless told otherwise, and Enter in a text field would
    // then click one of them. Both flags must be off on both buttons.
    QVERIFY(!f.ok()->isDefault() && !f.ok()->autoDefault());
    QVERIFY(!f.cancel()->isDefault() && !f.cancel()->autoDefault());
}

void TestConnectDialog::focusStartsInTheHandleAndTabsThroughInOrder() {
    Fixture f;
    QCOMPARE(QApplication::focusWidget(), f.text(1));
    // The port comes after the buttons, since it seldom matters which way the eye goes but the
    // keys must follow this order. The last entry shows that Tab wraps round to the handle.
    const QList<QWidget*> order{f.text(2), f.ok(), f.cancel(), f.text(3), f.list(), f.text(1)};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestConnectDialog::handleTakesEightCharacters() {
    Fixture f;
    // Nine letters are typed and the ninth is dropped; the first eight stay as they were.
    QTest::keyClicks(f.text(1), u"abcdefghi"_qs);
    QCOMPARE(f.text(1)->text(), u"abcdefgh"_qs);
    // Japanese comes as one input method commit, cut to fit too.
    f.text(1)->clear();
    // A commit delivers all nine characters in one event, so a limit that merely refused single
    // keys would not catch it.
    QInputMethodEvent commit;
    commit.setCommitString(u"あいうえおかきくけ"_qs);
    QCoreApplication::sendEvent(f.text(1), &commit);
    QCOMPARE(f.text(1)->text(), u"あいうえおかきく"_qs);
    // The other two take any length.
    QTest::keyClicks(f.text(2), u"192.168.100.200.300"_qs);
    QCOMPARE(f.text(2)->text(), u"192.168.100.200.300"_qs);
}

void TestConnectDialog::pressAndReleaseWithAnyMouseButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestConnectDialog::pressAndReleaseWithAnyMouseButton() {
    QFETCH(Qt::MouseButton, button);
    Fixture f;
    f.fill();
    // Press and release are sent apart, so the test can look at the calls between the two.
    // QPushButton alone reacts to the left button; here the right and middle ones must work as
    // well.
    QTest::mousePress(f.ok(), button);
    // The press connects; the join waits for the release.
    QCOMPARE(f.calls, QStringList{kPress});
    QTest::mouseRelease(f.ok(), button);
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
}

void TestConnectDialog::everyWayOfPressingOkPressesThenReleases_data() {
    ways({PressWay::LeftButton, PressWay::Space, PressWay::Enter, PressWay::KeypadEnter,
          PressWay::AccessibilityPress});
}

// Keys and the screen reader's press reach both steps with the mouse's texts: Space apart, Enter
// and the press action back to back.
void TestConnectDialog::everyWayOfPressingOkPressesThenReleases() {
    QFETCH(PressWay, way);
    Fixture f;
    f.fill();
    tabToOk(f);
    kamiro::test::press(way, f.ok());
    // Ways with two steps stop between press and release, so the half-way state can be checked.
    // The others have done both by the time press() returns, and go straight to the final
    // comparison.
    if (kamiro::test::hasTwoSteps(way)) {
        QCOMPARE(f.calls, QStringList{kPress});
        QVERIFY(f.ok()->isDown());
        kamiro::test::release(way, f.ok());
    }
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
    QVERIFY(!f.ok()->isDown());
    // The logic closes the dialog, not the button.
    QVERIFY(f.dialog->isVisible());
}

void TestConnectDialog::releaseOfAPressThatShowedAMessageDoesNothing_data() {
    ways({PressWay::LeftButton, PressWay::RightButton, PressWay::Space, PressWay::Enter,
          PressWay::AccessibilityPress});
}

void TestConnectDialog::releaseOfAPressThatShowedAMessageDoesNothing() {
    QFETCH(PressWay, way);
    Fixture f;
    f.pressShowsMessage = true;
    f.text(2)->setText(u"127.0.0.1"_qs);
    tabToOk(f);
    kamiro::test::pressAndRelease(way, f.ok());
    // The handle and port are still empty, so the record has nothing before the first bar or after
    // the second. No release follows, because the press answered that it showed a message.
    QCOMPARE(f.calls, QStringList{u"press |127.0.0.1|"_qs});
    QVERIFY(f.dialog->isVisible());

    // The user fills in what was missing and presses again.
    f.pressShowsMessage = false;
    // The refused press must leave nothing behind: this second one has to give a full press and
    // release, not a release alone or nothing.
    f.fill();
    kamiro::test::pressAndRelease(way, f.ok());
    QCOMPARE(f.calls, (QStringList{u"press |127.0.0.1|"_qs, kPress, kRelease}));
}

void TestConnectDialog::releaseOutsideTheButtonEndsThePress() {
    Fixture f;
    f.fill();
    QTest::mousePress(f.ok(), Qt::LeftButton);
    QTest::mouseMove(f.ok(), QPoint(-30, -40));
    // A plain QPushButton gives no click when the mouse is let go outside it. Here the connection
    // was already made by the press, so the release must still come through to join.
    QTest::mouseRelease(f.ok(), Qt::LeftButton, {}, QPoint(-30, -40));
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
    QVERIFY(!f.ok()->isDown());
    // Releasing another button does not end the press.
    QTest::mousePress(f.ok(), Qt::RightButton);
    // The right button holds the press, so letting go of the left one changes nothing. The count
    // stays at 3: press, release, press.
    QTest::mouseRelease(f.ok(), Qt::LeftButton);
    QCOMPARE(f.calls.size(), 3);
    QTest::mouseRelease(f.ok(), Qt::RightButton);
    QCOMPARE(f.calls, (QStringList{kPress, kRelease, kPress, kRelease}));
}

// Held Space repeats press and release; the button takes the first press and last release: one
// join.
void TestConnectDialog::holdingSpacePressesOnceAndReleasesAtTheEnd() {
    Fixture f;
    f.fill();
    tabToOk(f);
    QTest::keyPress(f.ok(), Qt::Key_Space);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // The last argument marks the event as auto-repeat. That flag is all that tells these
        // releases and presses from real ones, and the button must ignore both kinds.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_qs, true);
        QCoreApplication::sendEvent(f.ok(), &up);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_qs, true);
        QCoreApplication::sendEvent(f.ok(), &down);
    }
    QCOMPARE(f.calls, QStringList{kPress});
    QVERIFY(f.ok()->isDown());
    // keyRelease sends an event without the repeat flag, so this is the one that ends the press.
    QTest::keyRelease(f.ok(), Qt::Key_Space);
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
}

void TestConnectDialog::aMessageBoxThatTookTheReleaseEndsThePress_data() {
    ways({PressWay::LeftButton, PressWay::Space});
}

// A real message box takes the release; the button must still take the next press and release.
void TestConnectDialog::aMessageBoxThatTookTheReleaseEndsThePress() {
    QFETCH(PressWay, way);
    QWidget window;
    window.show();
    QStringList calls;
    bool showBox = true;
    // What happens inside the message box is kept in these flags and checked after the press. A
    // QVERIFY in the callback would leave only the callback, not the test.
    bool boxTookTheKeys = true;
    bool boxStayed = false;
    ConnectDialog dialog(
        [&](const QString&, const QString&, const QString&) {
            calls << u"press"_qs;
            if (!showBox) {
                // The second press takes this way out: no message was shown, so its release must
                // be passed on.
                return false;
            }
            // The user lets go over the box, then answers it: a click, or Space on OK.
            ModalDriver::when("QMessageBox", [&](QWidget* box) {
                // The box is a QMessageBox because the driver was asked for that class name, which
                // is what allows the static cast.
                QAbstractButton* boxOk = static_cast<QMessageBox*>(box)->button(QMessageBox::Ok);
                if (way == PressWay::Space) {
                    // A desktop focuses the box; offscreen must be told.
                    QApplication::setActiveWindow(box);
                    boxTookTheKeys = QApplication::focusWidget() == boxOk;
                    // This is the release of the Space that went down on the dialog's OK button.
                    // It goes to whatever has the focus now, so the dialog's button does not see
                    // it.
                    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
                    // A full press and release of its own answers the box, since the lone release
                    // above must not.
                    QTest::keyClick(boxOk, Qt::Key_Space);
                } else {
                    // The release lands on the box itself, beside its button, so it answers
                    // nothing. The click that follows closes the box.
                    QTest::mouseRelease(box, Qt::LeftButton);
                    QTest::mouseClick(boxOk, Qt::LeftButton);
                }
                if (box->isVisible()) {
                    boxOk->click();  // so the test goes on to fail
                    boxStayed = true;
                }
            });
            // exec() does not return until the box is closed, so the driver has to be in place
            // before this line. Otherwise nothing would answer the box and the test would hang.
            QMessageBox(QMessageBox::NoIcon, u"KAMIRO"_qs, u"ハンドルネームを入力してください"_qs,
                        QMessageBox::Ok, &dialog)
                .exec();
            return true;
        },
        [&](const QString&) { calls << u"release"_qs; }, &window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* ok = dialog.findChild<QPushButton*>(connectNames::okButton);
    ok->setFocus(Qt::TabFocusReason);
    // The press runs the callback, and with it the whole life of the message box. When it returns,
    // the box has been answered and the flags are set.
    kamiro::test::press(way, ok);
    QVERIFY(boxTookTheKeys);
    QVERIFY(!boxStayed);
    QCOMPARE(calls, QStringList{u"press"_qs});
    // The button got no release, yet it must not stay down. If it did, the next press would look
    // like part of the old one.
    QVERIFY(!ok->isDown());
    QVERIFY(dialog.isVisible());

    showBox = false;
    // The message box took the activation, so the dialog must win it back before the button can
    // have the focus and take Space.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus(Qt::TabFocusReason);
    // The same way of pressing is used again, now with no message. One more press and a release
    // show that the button has recovered.
    kamiro::test::pressAndRelease(way, ok);
    QCOMPARE(calls, (QStringList{u"press"_qs, u"press"_qs, u"release"_qs}));
}

void TestConnectDialog::keysElsewhereActivateNothing_data() {
    QTest::addColumn<int>("focus");  // 0: OK button, 1 to 3: that field
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter in the handle") << 1 << Qt::Key_Return;
    QTest::newRow("keypad Enter in the address") << 2 << Qt::Key_Enter;
    QTest::newRow("Enter in the port") << 3 << Qt::Key_Return;
    QTest::newRow("Space in the port") << 3 << Qt::Key_Space;
    QTest::newRow("Esc in the address") << 2 << Qt::Key_Escape;
    QTest::newRow("Esc on OK") << 0 << Qt::Key_Escape;
}

// Neither button is the default or cancel button.
void TestConnectDialog::keysElsewhereActivateNothing() {
    QFETCH(int, focus);
    QFETCH(Qt::Key, key);
    Fixture f;
    f.fill();
    // The cast gives both branches the common type QWidget*, as a button and a line edit do not
    // convert to each other.
    QWidget* target = focus == 0 ? static_cast<QWidget*>(f.ok()) : f.text(focus);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, key);
    QCOMPARE(f.calls, QStringList());
    // Esc closes a plain QDialog by rejecting it, so the two Esc rows depend on the dialog holding
    // that key back.
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.text(1)->text(), u"太郎"_qs);
}

void TestConnectDialog::cancelAndCloseBoxDiscard_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel clicked") << u"click"_qs;
    QTest::newRow("Space on cancel") << u"space"_qs;
    QTest::newRow("Enter on cancel") << u"enter"_qs;
    QTest::newRow("close box") << u"close"_qs;
}

void TestConnectDialog::cancelAndCloseBoxDiscard() {
    QFETCH(QString, how);
    Fixture f;
    f.fill();
    if (how == u"click") {
        QTest::mouseClick(f.cancel(), Qt::LeftButton);
    } else if (how == u"close") {
        f.dialog->close();
    } else {
        f.cancel()->setFocus(Qt::TabFocusReason);
        // Whatever is not "click", "close" or "space" is sent as Enter. A new row with another
        // word would need its own branch here.
        QTest::keyClick(f.cancel(), how == u"space" ? Qt::Key_Space : Qt::Key_Return);
    }
    QVERIFY(!f.dialog->isVisible());
    // Closing the window must give the same result as the cancel button, and neither may touch the
    // callbacks.
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(f.calls, QStringList());
}

void TestConnectDialog::thePartsControlsKeepTheirPlaces_data() {
    QTest::addColumn<QString>("discovery");
    QTest::newRow("without a browser") << u"none"_qs;
    QTest::newRow("hosts found") << u"hosts"_qs;
    QTest::newRow("hosts cannot be found") << u"unavailable"_qs;
}

// Fields, captions and buttons stay put whatever the list shows; the list lies under them.
void TestConnectDialog::thePartsControlsKeepTheirPlaces() {
    QFETCH(QString, discovery);
    // The browser is left out for "none" alone. The two other rows need one, as they call
    // f.browser() below.
    Fixture f(discovery != u"none");
    if (discovery == u"hosts") {
        findTwo(f);
    } else if (discovery == u"unavailable") {
        // The failure comes before anything is measured, so a status line that pushed the fields
        // about would show up in the places.
        f.browser().fail(BrowserEvents::Unavailable::NoResponder);
    }
    QStringList places;
    for (int n = 1; n <= 3; ++n) {
        QLabel* caption = nullptr;
        for (QLabel* label : f.dialog->findChildren<QLabel*>()) {
            // The caption is found by its buddy, the field it belongs to. That also checks the
            // link itself, since a caption without it is reported as missing.
            if (label->buddy() == f.text(n)) {
                caption = label;
            }
        }
        QVERIFY(caption != nullptr);
        const QRect c = caption->geometry();
        const QRect t = f.text(n)->geometry();
        // Each arg() fills the lowest marker left, so the order of the calls is the order of the
        // text. The handle gives "ハンドルネーム 0,8 76x25 | 80,8 145x25".
        places << QStringLiteral("%1 %2,%3 %4x%5 | %6,%7 %8x%9")
                      .arg(caption->text())
                      .arg(c.x())
                      .arg(c.y())
                      .arg(c.width())
                      .arg(c.height())
                      .arg(t.x())
                      .arg(t.y())
                      .arg(t.width())
                      .arg(t.height());
    }
    for (QPushButton* button : {f.ok(), f.cancel()}) {
        const QRect b = button->geometry();
        places << QStringLiteral("%1 %2,%3 %4x%5")
                      .arg(button->text())
                      .arg(b.x())
                      .arg(b.y())
                      .arg(b.width())
                      .arg(b.height());
    }
    QCOMPARE(places, (QStringList{u"ハンドルネーム 0,8 76x25 | 80,8 145x25"_qs,
                                  u"IPアドレス 0,40 76x25 | 80,40 145x25"_qs,
                                  u"ポート番号 0,72 76x25 | 80,72 145x25"_qs, u"OK 80,112 65x33"_qs,
                                  u"キャンセル 160,112 65x33"_qs}));
    for (const char* below :
         {connectNames::hostListCaption, connectNames::hostList, connectNames::discoveryStatus}) {
        QWidget* widget = f.get<QWidget>(below);
        // The fields' part is 155 high and covers y 0 to 154, so 155 is the first line below it.
        QVERIFY2(widget->y() >= 155, below);
        QVERIFY2(f.dialog->rect().contains(widget->geometry()), below);
    }
}

void TestConnectDialog::rowsAreSortedAndFollowTheBrowser() {
    Fixture f;
    QCOMPARE(f.list()->model()->rowCount(), 0);
    FoundHost third = FakeBrowser::host(u"あおき"_qs, u"aoki"_qs, 5001, u"10.0.0.5"_qs);
    // The other two hosts leave freePlaces as the fake browser made it and show an empty last
    // cell; this one shows 3.
    third.freePlaces = 3;
    f.browser().find(kSuzuki);
    f.browser().find(third);
    f.browser().find(kSensei);
    QCOMPARE(shownRows(f.list()), (QStringList{u"あおき/aoki/10.0.0.5/5001/3"_qs,
                                               u"すずき/suzuki-pc/192.168.1.40/6000/"_qs,
                                               u"せんせい/kyoushitsu/192.168.1.23/5000/"_qs}));
    QCOMPARE(f.list()->header()->count(), 5);
    QCOMPARE(f.list()->model()->headerData(2, Qt::Horizontal).toString(), u"IPアドレス"_qs);
    third.freePlaces = 2;
    // The changed host keeps its key, so finding it again updates its row from 3 to 2 and adds no
    // second one.
    f.browser().find(third);
    // A host is lost by its key alone, not by its name or place in the list.
    f.browser().lose(kSuzuki.key);
    QCOMPARE(shownRows(f.list()), (QStringList{u"あおき/aoki/10.0.0.5/5001/2"_qs,
                                               u"せんせい/kyoushitsu/192.168.1.23/5000/"_qs}));
}

void TestConnectDialog::choosingARowFillsTheAddressAndPort_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << u"click"_qs;
    QTest::newRow("arrow key") << u"down"_qs;
    QTest::newRow("Space") << u"space"_qs;
}

// The row's address and port replace what was typed; the handle stays.
void TestConnectDialog::choosingARowFillsTheAddressAndPort() {
    QFETCH(QString, how);
    Fixture f;
    findTwo(f);
    f.text(1)->setText(u"太郎"_qs);
    f.text(2)->setText(u"10.9.9.9"_qs);
    f.text(3)->setText(u"1"_qs);
    // Item views take mouse events on the viewport, so the click goes there; keys go to the list
    // itself.
    if (how == u"click") {
        QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, rowPlace(f.list(), 1));
    } else {
        tabToList(f);
        QTest::keyClick(f.list(), how == u"down" ? Qt::Key_Down : Qt::Key_Space);
    }
    // The row is read back, not assumed, because the keys may land on either of the two.
    const int row = f.list()->currentIndex().row();
    QVERIFY(row >= 0);
    QVERIFY(f.list()->selectionModel()->isRowSelected(row));
    // Cells 2 and 3 are the address and port. Splitting works since none of these names holds a
    // slash.
    const QStringList cells = shownRows(f.list()).at(row).split(u'/');
    QCOMPARE(f.text(2)->text(), cells.at(2));
    QCOMPARE(f.text(3)->text(), cells.at(3));
    QCOMPARE(f.text(1)->text(), u"太郎"_qs);
    QCOMPARE(f.calls, QStringList());

    // Another row, clicked, fills in its own.
    const int other = 1 - row;
    // With two rows, 1 - row is the one not chosen yet: 0 gives 1, and 1 gives 0.
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, rowPlace(f.list(), other));
    const QStringList otherCells = shownRows(f.list()).at(other).split(u'/');
    QCOMPARE(f.text(2)->text(), otherCells.at(2));
    QCOMPARE(f.text(3)->text(), otherCells.at(3));
    // Clicking the same row again refills what the user typed over.
    f.text(2)->setText(u"10.9.9.9"_qs);
    // The current row does not change on this click, so filling the fields cannot rest on a change
    // of selection alone.
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, rowPlace(f.list(), other));
    QCOMPARE(f.text(2)->text(), otherCells.at(2));
    QCOMPARE(f.text(1)->text(), u"太郎"_qs);
}

// Hosts that come, change and go move the selection; only the user chooses.
void TestConnectDialog::rowsThatMoveUnderTheChoiceFillNothing() {
    Fixture f;
    findTwo(f);
    // Row 0 is すずき, the host that is then moved and lost below. The typed texts that follow differ
    // from the row's, so any refill would show.
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, rowPlace(f.list(), 0));
    QCOMPARE(f.text(2)->text(), kSuzuki.address);
    f.text(2)->setText(u"10.1.1.1"_qs);
    f.text(3)->setText(u"7"_qs);
    f.browser().find(FakeBrowser::host(u"あ"_qs, u"a"_qs, 1, u"10.0.0.1"_qs));  // above it
    // The copy keeps the key, so the browser reports a change of the chosen host and not a new
    // one. ん sorts after せ, which moves the row down.
    FoundHost moved = kSuzuki;
    moved.handle = u"ん"_qs;  // below the others now
    f.browser().find(moved);
    // The chosen row itself goes away here. If the view then makes a neighbour current, that must
    // not fill its address in.
    f.browser().lose(kSuzuki.key);
    f.browser().find(FakeBrowser::host(u"い"_qs, u"i"_qs, 2, u"10.0.0.2"_qs));
    // A failure empties the list, the last way in which the selection can change without the user.
    f.browser().fail(BrowserEvents::Unavailable::NoResponder);
    QCOMPARE(f.text(2)->text(), u"10.1.1.1"_qs);
    QCOMPARE(f.text(3)->text(), u"7"_qs);
}

void TestConnectDialog::takingARowMovesToOkAndOkJoins_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << u"enter"_qs;
    QTest::newRow("keypad Enter") << u"keypad"_qs;
    QTest::newRow("double-click") << u"double"_qs;
}

void TestConnectDialog::takingARowMovesToOkAndOkJoins() {
    QFETCH(QString, how);
    Fixture f;
    f.text(1)->setText(u"太郎"_qs);
    if (how != u"double") {
        // Enter on an empty list does nothing.
        tabToList(f);
        // There is no current row to take, so the focus must stay in the list and not move on to
        // OK.
        QTest::keyClick(f.list(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.list());
        QCOMPARE(f.calls, QStringList());
    }
    findTwo(f);
    // A double-click picks row 1 by its place. For the keys this is replaced by the row that Down
    // reaches.
    int row = 1;
    if (how == u"double") {
        QTest::mouseDClick(f.list()->viewport(), Qt::LeftButton, {}, rowPlace(f.list(), row));
    } else {
        QTest::keyClick(f.list(), Qt::Key_Down);
        row = f.list()->currentIndex().row();
        QTest::keyClick(f.list(), how == u"enter" ? Qt::Key_Return : Qt::Key_Enter);
    }
    const QStringList cells = shownRows(f.list()).at(row).split(u'/');
    // Taking a row does two things: it fills the address and port, and it moves the focus to OK,
    // so that one more Enter is enough.
    QCOMPARE(QApplication::focusWidget(), f.ok());
    QCOMPARE(f.text(2)->text(), cells.at(2));
    QCOMPARE(f.text(3)->text(), cells.at(3));
    // Taking the row pressed nothing; Enter on OK then joins.
    QCOMPARE(f.calls, QStringList());
    QTest::keyClick(f.ok(), Qt::Key_Return);
    const QString press = u"press 太郎|"_qs + cells.at(2) + u'|' + cells.at(3);
    QCOMPARE(f.calls, (QStringList{press, u"release 太郎"_qs}));
}

// A hostile host's name is one line, cut short, with nothing that turns the text.
void TestConnectDialog::hostileNamesAreShownCutAndClean() {
    Fixture f;
    // The handle starts with a right-to-left override and holds a bell and a line break. The
    // machine name has an isolate mark, a null and an escape character. Both are then padded to
    // over 10000 characters.
    FoundHost hostile = FakeBrowser::host(
        u"\u202Eexe.gnp\u0007\r\n"_qs + QString(10000, u'あ'),
        u"\u2067m\u0000\u001b[2J"_qs + QString(10000, u'm') + u"\u2069"_qs, 5000, u"10.0.0.1"_qs);
    f.browser().find(hostile);
    f.browser().find(kSensei);
    // Latin letters sort before kana, so the hostile host is row 0 and せんせい is row 1.
    const QStringList row = shownRows(f.list()).at(0).split(u'/');
    // The override, bell and line break are gone before the cut: 7 letters and 24 more make 31,
    // and the ellipsis makes 32.
    QCOMPARE(row.at(0), u"exe.gnp"_qs + QString(24, u'あ') + QChar(0x2026));
    // Only the escape character goes; the "[2J" behind it is plain text and stays. 4 characters
    // and 59 more make 63, and the ellipsis makes 64.
    QCOMPARE(row.at(1), u"m[2J"_qs + QString(59, u'm') + QChar(0x2026));
    for (const QString& cell : row) {
        for (QChar c : cell) {
            // Other_Control holds characters such as the bell and line breaks, Other_Format the
            // marks that turn the text. On failure the character's code is printed in hexadecimal,
            // as it could not be seen itself.
            QVERIFY2(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format,
                     qPrintable(QString::number(c.unicode(), 16)));
        }
    }
    // One line high, as the other rows.
    const QAbstractItemModel* model = f.list()->model();
    QCOMPARE(f.list()->visualRect(model->index(0, 0)).height(),
             f.list()->visualRect(model->index(1, 0)).height());
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, rowPlace(f.list(), 0));
    QCOMPARE(f.text(2)->text(), u"10.0.0.1"_qs);
    // Choosing a host must not copy its handle into the user's own field.
    QCOMPARE(f.text(1)->text(), QString());
}

// A thousand services, each twice, fill the list; the dialog keeps taking keys (timing:
// bench_foundhosts).
void TestConnectDialog::aThousandServicesFillTheListAndTypingGoesOn() {
    Fixture f;
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 1000; ++n) {
            // The names run from s0 to s999 and the ports from 1000 to 1999, so the services
            // differ from one another within a round.
            FoundHost host = FakeBrowser::host(QStringLiteral("s%1").arg(n), u"flood"_qs,
                                               quint16(1000 + n), u"10.0.0.1"_qs);
            // The second round brings the same names with 1 free place in place of 0, so it
            // reaches the dialog as changes to known services.
            host.freePlaces = round;
            f.browser().find(host);
        }
    }
    // The list stops at 100 rows, though 2000 reports came in for 1000 services.
    QCOMPARE(f.list()->model()->rowCount(), 100);
    QTest::keyClicks(f.text(2), u"192.168.1.5"_qs);
    QCOMPARE(f.text(2)->text(), u"192.168.1.5"_qs);
}

void TestConnectDialog::unavailableShowsTheLineAndTypingStillWorks_data() {
    // The reason travels as an int and is cast back to the enum in the test, so the enum need not
    // be known to Qt's type system.
    QTest::addColumn<int>("why");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("line");
    QTest::newRow("no responder") << int(BrowserEvents::Unavailable::NoResponder) << QString()
                                  << u"ホストを自動で探せません（avahi-daemon が動いていません）。"
                                     "IPアドレスとポート番号を入力してください。"_qs;
    QTest::newRow("refused")
        << int(BrowserEvents::Unavailable::Failed) << u"Not permitted"_qs
        << u"ホストを自動で探せません（Not permitted）。IPアドレスとポート番号を入力してください。"_qs;
    // A detail of 200 characters is cut to 63 and an ellipsis, 64 in all, so that the rest of the
    // line, which tells the user what to do, still fits.
    QTest::newRow("refused at length")
        << int(BrowserEvents::Unavailable::Failed) << QString(200, u'長')
        << u"ホストを自動で探せません（"_qs + QString(63, u'長') + QChar(0x2026) +
               u"）。IPアドレスとポート番号を入力してください。"_qs;
}

void TestConnectDialog::unavailableShowsTheLineAndTypingStillWorks() {
    QFETCH(int, why);
    QFETCH(QString, detail);
    QFETCH(QString, line);
    Fixture f;
    QCOMPARE(f.status()->text(), QString());
    // Hosts are put in first, so the empty list below shows that the failure removed them and not
    // that there were none.
    findTwo(f);
    f.browser().fail(BrowserEvents::Unavailable(why), detail);
    QCOMPARE(f.list()->model()->rowCount(), 0);
    QCOMPARE(f.status()->text(), line);
    QVERIFY(f.status()->isVisible());
    // Whole, no line cut off.
    QVERIFY(f.status()->heightForWidth(f.status()->width()) <= f.status()->height());
    // The list carries the same line as its description, so a screen reader's user learns why it
    // is empty.
    QCOMPARE(f.list()->accessibleDescription(), line);

    QTest::keyClicks(f.text(1), u"taro"_qs);
    QTest::keyClicks(f.text(2), u"127.0.0.1"_qs);
    QTest::keyClicks(f.text(3), u"5000"_qs);
    // Connecting by typed texts must not depend on the browser, which is still failing at this
    // point.
    QTest::mouseClick(f.ok(), Qt::LeftButton);
    QCOMPARE(f.calls, (QStringList{u"press taro|127.0.0.1|5000"_qs, u"release taro"_qs}));

    // Once hosts can be found again, the line and the description are both cleared, and the list
    // takes new hosts.
    f.browser().restore();
    QCOMPARE(f.status()->text(), QString());
    QCOMPARE(f.list()->accessibleDescription(), QString());
    f.browser().find(kSensei);
    QCOMPARE(f.list()->model()->rowCount(), 1);
}

void TestConnectDialog::withoutABrowserTheListStaysEmpty() {
    Fixture f(false);
    // With an empty maker there is nothing to call, so no browser was made, and f.browser() must
    // not be used in this test.
    QCOMPARE(f.browsers.made(), 0);
    QVERIFY(f.list()->isVisible());
    QCOMPARE(f.list()->model()->rowCount(), 0);
    // No browser is not a failure: the status line stays empty here, unlike after fail().
    QCOMPARE(f.status()->text(), QString());
}

void TestConnectDialog::theBrowserLivesWhileTheDialogDoes() {
    Fixture f;
    QCOMPARE(f.browsers.made(), 1);
    QVERIFY(f.browsers.current() != nullptr);
    // The fake browsers live in the fixture and outlast the dialog, so they can still tell that
    // the browser went with it.
    delete f.dialog;
    QVERIFY(f.browsers.current() == nullptr);
}

// This main makes a QApplication, which the widgets need before the first of them is created and
// which initTestCase() reaches through qApp.
QTEST_MAIN(TestConnectDialog)
#include "tst_connectdialog.moc"
