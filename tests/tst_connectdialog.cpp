// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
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
#include "japaneseui.h"
#include "modaldriver.h"
#include "pressway.h"

using namespace kamiro;
using kamiro::test::ModalDriver;
using kamiro::test::PressWay;
namespace connectNames = kamiro::controlNames::connectDialog;

namespace {

// The dialog over a window, with press and release steps that keep what they got; the press
// answers whether it showed a message as the test says.
struct Fixture {
    QWidget window;
    QStringList calls;
    bool pressShowsMessage = false;
    ConnectDialog* dialog = new ConnectDialog(
        [this](const QString& handle, const QString& address, const QString& port) {
            calls << u"press "_qs + handle + u'|' + address + u'|' + port;
            return pressShowsMessage;
        },
        [this](const QString& handle) { calls << u"release "_qs + handle; }, &window);

    Fixture() {
        window.resize(650, 440);
        window.show();
        dialog->show();
        if (!QTest::qWaitForWindowActive(dialog)) {
            qFatal("dialog not active");
        }
    }
    template <typename T>
    T* get(const QString& name) {
        return dialog->findChild<T*>(name);
    }
    // The fields in their order: 1 the handle, 2 the address, 3 the port.
    QLineEdit* text(int n) {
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

const QString kPress = u"press 太郎|127.0.0.1|5000"_qs;
const QString kRelease = u"release 太郎"_qs;

// A column "way" with a row for each way given.
void ways(std::initializer_list<PressWay> list) {
    QTest::addColumn<PressWay>("way");
    for (PressWay way : list) {
        QTest::newRow(kamiro::test::describe(way)) << way;
    }
}

// From the handle, as a user goes there: two Tabs.
void tabToOk(Fixture& f) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() != f.ok()) {
        qFatal("Tab did not reach OK");
    }
}

}  // namespace

class TestConnectDialog : public QObject {
    Q_OBJECT

  private slots:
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
};

void TestConnectDialog::layout() {
    Fixture f;
    QCOMPARE(f.dialog->windowTitle(), u"Serverに接続する"_qs);
    // The fields' 233 × 155 at the top left, and the hosts found under them.
    QCOMPARE(f.dialog->size(), QSize(376, 345));
    for (QWidget* partOf : QList<QWidget*>{f.ok(), f.cancel(), f.text(3)}) {
        QVERIFY(QRect(0, 0, 233, 155).contains(partOf->geometry()));
    }
    QCOMPARE(f.dialog->minimumSize(), f.dialog->maximumSize());
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    QStringList captions;
    for (QLabel* label : f.dialog->findChildren<QLabel*>()) {
        captions << label->text();
    }
    // The list's caption, and the line under the list, empty while hosts can be found.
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
    QVERIFY(!f.ok()->isDefault() && !f.ok()->autoDefault());
    QVERIFY(!f.cancel()->isDefault() && !f.cancel()->autoDefault());
}

void TestConnectDialog::focusStartsInTheHandleAndTabsThroughInOrder() {
    Fixture f;
    QCOMPARE(QApplication::focusWidget(), f.text(1));
    const QList<QWidget*> order{f.text(2), f.ok(), f.cancel(), f.text(3), f.list(), f.text(1)};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestConnectDialog::handleTakesEightCharacters() {
    Fixture f;
    QTest::keyClicks(f.text(1), u"abcdefghi"_qs);
    QCOMPARE(f.text(1)->text(), u"abcdefgh"_qs);
    // Japanese comes from the input method as one commit, and is cut to fit as well.
    f.text(1)->clear();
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
    QTest::mousePress(f.ok(), button);
    // The press alone connects; the join waits for the release.
    QCOMPARE(f.calls, QStringList{kPress});
    QTest::mouseRelease(f.ok(), button);
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
}

void TestConnectDialog::everyWayOfPressingOkPressesThenReleases_data() {
    ways({PressWay::LeftButton, PressWay::Space, PressWay::Enter, PressWay::KeypadEnter,
          PressWay::AccessibilityPress});
}

// The keys and the screen reader's press reach the same two steps as the mouse, with the same
// texts: Space apart like the mouse, Enter and the press action one after the other.
void TestConnectDialog::everyWayOfPressingOkPressesThenReleases() {
    QFETCH(PressWay, way);
    Fixture f;
    f.fill();
    tabToOk(f);
    kamiro::test::press(way, f.ok());
    if (kamiro::test::hasTwoSteps(way)) {
        QCOMPARE(f.calls, QStringList{kPress});
        QVERIFY(f.ok()->isDown());
        kamiro::test::release(way, f.ok());
    }
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
    QVERIFY(!f.ok()->isDown());
    // The dialog is closed by the logic, not by the button.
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
    QCOMPARE(f.calls, QStringList{u"press |127.0.0.1|"_qs});
    QVERIFY(f.dialog->isVisible());

    // The user fills in what was missing and presses again.
    f.pressShowsMessage = false;
    f.fill();
    kamiro::test::pressAndRelease(way, f.ok());
    QCOMPARE(f.calls, (QStringList{u"press |127.0.0.1|"_qs, kPress, kRelease}));
}

void TestConnectDialog::releaseOutsideTheButtonEndsThePress() {
    Fixture f;
    f.fill();
    QTest::mousePress(f.ok(), Qt::LeftButton);
    QTest::mouseMove(f.ok(), QPoint(-30, -40));
    QTest::mouseRelease(f.ok(), Qt::LeftButton, {}, QPoint(-30, -40));
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
    QVERIFY(!f.ok()->isDown());
    // A release of another button than the one pressed does not end the press.
    QTest::mousePress(f.ok(), Qt::RightButton);
    QTest::mouseRelease(f.ok(), Qt::LeftButton);
    QCOMPARE(f.calls.size(), 3);
    QTest::mouseRelease(f.ok(), Qt::RightButton);
    QCOMPARE(f.calls, (QStringList{kPress, kRelease, kPress, kRelease}));
}

// Held down, Space repeats its press and release; the button takes the first press and the
// last release only, and one join goes out.
void TestConnectDialog::holdingSpacePressesOnceAndReleasesAtTheEnd() {
    Fixture f;
    f.fill();
    tabToOk(f);
    QTest::keyPress(f.ok(), Qt::Key_Space);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_qs, true);
        QCoreApplication::sendEvent(f.ok(), &up);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_qs, true);
        QCoreApplication::sendEvent(f.ok(), &down);
    }
    QCOMPARE(f.calls, QStringList{kPress});
    QVERIFY(f.ok()->isDown());
    QTest::keyRelease(f.ok(), Qt::Key_Space);
    QCOMPARE(f.calls, (QStringList{kPress, kRelease}));
}

void TestConnectDialog::aMessageBoxThatTookTheReleaseEndsThePress_data() {
    ways({PressWay::LeftButton, PressWay::Space});
}

// With a real message box the release goes to the box; the button must still take the next
// press and its release.
void TestConnectDialog::aMessageBoxThatTookTheReleaseEndsThePress() {
    QFETCH(PressWay, way);
    QWidget window;
    window.show();
    QStringList calls;
    bool showBox = true;
    bool boxTookTheKeys = true;
    bool boxStayed = false;
    ConnectDialog dialog(
        [&](const QString&, const QString&, const QString&) {
            calls << u"press"_qs;
            if (!showBox) {
                return false;
            }
            // The user lets go over the box and then answers it: with a click, or with Space
            // on its OK, which has the focus.
            ModalDriver::when("QMessageBox", [&](QWidget* box) {
                QAbstractButton* boxOk = static_cast<QMessageBox*>(box)->button(QMessageBox::Ok);
                if (way == PressWay::Space) {
                    // The desktop gives the box the focus; the offscreen platform needs telling.
                    QApplication::setActiveWindow(box);
                    boxTookTheKeys = QApplication::focusWidget() == boxOk;
                    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
                    QTest::keyClick(boxOk, Qt::Key_Space);
                } else {
                    QTest::mouseRelease(box, Qt::LeftButton);
                    QTest::mouseClick(boxOk, Qt::LeftButton);
                }
                if (box->isVisible()) {
                    boxOk->click();  // so that the test goes on to fail
                    boxStayed = true;
                }
            });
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
    kamiro::test::press(way, ok);
    QVERIFY(boxTookTheKeys);
    QVERIFY(!boxStayed);
    QCOMPARE(calls, QStringList{u"press"_qs});
    QVERIFY(!ok->isDown());
    QVERIFY(dialog.isVisible());

    showBox = false;
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus(Qt::TabFocusReason);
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

// Neither button is the default or the cancel button.
void TestConnectDialog::keysElsewhereActivateNothing() {
    QFETCH(int, focus);
    QFETCH(Qt::Key, key);
    Fixture f;
    f.fill();
    QWidget* target = focus == 0 ? static_cast<QWidget*>(f.ok()) : f.text(focus);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, key);
    QCOMPARE(f.calls, QStringList());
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
        QTest::keyClick(f.cancel(), how == u"space" ? Qt::Key_Space : Qt::Key_Return);
    }
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(f.calls, QStringList());
}

QTEST_MAIN(TestConnectDialog)
#include "tst_connectdialog.moc"
