// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "chatwindows.h"
#include "controlnames.h"
#include "eventlooppeer.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "namedchild.h"
#include "qtdialogs.h"
#include "reservedport.h"
#include "testtimes.h"

using namespace kamiro;
using kamiro::test::EventLoopPeer;
using kamiro::test::hostWindow;
using kamiro::test::kWaitMs;
using kamiro::test::ModalDriver;
using kamiro::test::namedChild;
using kamiro::test::ReservedPort;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// Answers the next message box with the button whose text starts with `button`; keeps the box's
// "title|text".
void answer(const QString& button, QString* seen) {
    // Must be set up before the action that opens the box. The button text is captured by value
    // because the handler runs after answer() has returned; seen is written at that later time, so
    // it has to live until then.
    ModalDriver::when("QMessageBox", [button, seen](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        *seen = box->windowTitle() + u'|' + box->text();
        for (QAbstractButton* candidate : box->buttons()) {
            // Dropping the mnemonic marker and comparing only the start lets "はい" match a button
            // text such as "はい(&Y)". text() returns a copy, so the button itself keeps its marker.
            if (candidate->text().remove(u'&').startsWith(button)) {
                candidate->click();
                return;
            }
        }
        // With no matching button the box is closed all the same, so that the call that opened it
        // can return.
        box->close();
    });
}

}  // namespace

// The host window with real sockets and message boxes; participants are bare sockets that join,
// chat, leave and are sent away from the window's own controls.
class TestHostWindowLoopback : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void joinChatLeaveAndDisconnect();

  private:
    template <typename T>
    T* get(const QString& name) {
        // Dereferences form_, so get() and the helpers built on it work only between the creation
        // of the window and form_.reset().
        return namedChild<T>(*form_, name);
    }
    QString text(const QString& label) { return get<QLabel>(label)->text(); }
    QString slotName(int n) { return text(chatNames::placeNameBox(n)); }
    bool startFromTheMenu(quint16 port, QString* handleShown);
    std::unique_ptr<EventLoopPeer> join(quint16 port, const QString& name, int slot);

    // Declared before form_ so that it is destroyed after it: the window is created with these
    // dialogs.
    QtDialogs dialogs_;
    std::shared_ptr<HostWindow> form_;
};

// Starts the host through the dialog. Returns whether OK closed it, and puts into handleShown what
// the handle field held before it was filled in. If no dialog appears, the result stays false.
bool TestHostWindowLoopback::startFromTheMenu(quint16 port, QString* handleShown) {
    bool closed = false;
    ModalDriver::when("kamiro::StartServerDialog", [&](QWidget* dialog) {
        auto* handle = dialog->findChild<QLineEdit*>(startNames::handleBox);
        *handleShown = handle->text();
        handle->setText(u"host"_qs);
        dialog->findChild<QLineEdit*>(startNames::portBox)->setText(QString::number(port));
        dialog->findChild<QPushButton*>(startNames::okButton)->click();
        closed = !dialog->isVisible();
    });
    // Blocks until the dialog has closed, so closed and handleShown are set by the time this
    // function returns.
    get<QAction>(hostNames::startItem)->trigger();
    return closed;
}

// Gives a peer whose name the window already shows at the given place, or null if connecting or
// the wait for the name fails. Places fill from 1, so the caller passes the lowest free one.
std::unique_ptr<EventLoopPeer> TestHostWindowLoopback::join(quint16 port, const QString& name,
                                                            int slot) {
    auto peer = std::make_unique<EventLoopPeer>();
    if (!peer->connectTo(port)) {
        return nullptr;
    }
    peer->send(MSG_JOIN, name);
    if (!QTest::qWaitFor([&] { return slotName(slot) == name; }, kWaitMs)) {
        return nullptr;
    }
    return peer;
}

// One long session in which each step builds on the last: places, log text and counts checked
// later depend on who has joined, spoken or left before.
void TestHostWindowLoopback::joinChatLeaveAndDisconnect() {
    form_ = hostWindow(dialogs_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Kept for the whole test, since the same port is listened on again at the end.
    const ReservedPort reserved;
    const quint16 port = reserved.number();
    QString handleShown;
    QVERIFY(startFromTheMenu(port, &handleShown));
    QCOMPARE(text(chatNames::statusLabel), QStringLiteral("ポート%1を監視中...").arg(port));

    // Two participants join.
    auto a = join(port, u"あ"_qs, 1);
    QVERIFY(a);
    auto b = join(port, u"b"_qs, 2);
    QVERIFY(b);
    // Both get to know each other: a hears of b joining later, and b is told of a, who was there
    // first.
    QTRY_VERIFY_WITH_TIMEOUT(a->hasReceived(MSG_HOST_NAME, u"host"_qs), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(a->hasReceived(MSG_JOIN, u"b"_qs), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(b->hasReceived(MSG_JOIN, u"あ"_qs), kWaitMs);
    QVERIFY(get<QPushButton>(chatNames::placeButton(1))->isEnabled());
    QVERIFY(get<QPushButton>(chatNames::placeButton(2))->isEnabled());
    QCOMPARE(text(hostNames::memberCountLabel), u"2"_qs);
    auto* log = get<QPlainTextEdit>(chatNames::log);
    QVERIFY(log->isEnabled());

    // A participant's line goes to both and into the log.
    a->send(MSG_CHAT, u"あ>>こんにちは"_qs);
    // The sender gets its own line back from the host as well.
    QTRY_VERIFY_WITH_TIMEOUT(a->hasReceived(MSG_CHAT, u"あ>>こんにちは"_qs), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(b->hasReceived(MSG_CHAT, u"あ>>こんにちは"_qs), kWaitMs);
    // The whole log is compared, so a line that is doubled, missing or without its line break
    // fails here.
    QTRY_COMPARE_WITH_TIMEOUT(log->toPlainText(), u"あ>>こんにちは\n"_qs, kWaitMs);

    // Keys other than Enter only type: no line of theirs in the log.
    auto* input = get<QLineEdit>(chatNames::inputBox);
    // If these keys sent anything, the full log comparison after the next line would show it. That
    // next line replaces the "ab" left in the box.
    QTest::keyClicks(input, u"ab"_qs);
    QCOMPARE(input->text(), u"ab"_qs);

    // The host's own line, sent with Enter in the input box.
    input->setText(u"やあ"_qs);
    QTest::keyClick(input, Qt::Key_Return);
    // The box is emptied while Enter is being handled, so no wait is needed here, unlike for what
    // the peers receive.
    QVERIFY(input->text().isEmpty());
    // The window puts the handle and ">>" before the typed text: "やあ" goes out as "host>>やあ".
    QTRY_VERIFY_WITH_TIMEOUT(a->hasReceived(MSG_CHAT, u"host>>やあ"_qs), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(b->hasReceived(MSG_CHAT, u"host>>やあ"_qs), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(log->toPlainText(), u"あ>>こんにちは\nhost>>やあ\n"_qs, kWaitMs);

    // An input method's line arrives as one commit and leaves in CP932.
    QInputMethodEvent commit;
    commit.setCommitString(u"日本語"_qs);
    // sendEvent() delivers the commit before it returns, so the text is in the box when Enter
    // follows.
    QCoreApplication::sendEvent(input, &commit);
    QTest::keyClick(input, Qt::Key_Return);
    // Compared as raw bytes to pin the encoding: 93FA, 967B and 8CEA are 日, 本 and 語 in CP932, six
    // bytes where UTF-8 would take nine.
    const QByteArray wire =
        QByteArray::fromHex("C409") + "host>>" + QByteArray::fromHex("93FA967B8CEA");
    QTRY_VERIFY_WITH_TIMEOUT(b->received().contains(wire), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(a->received().contains(wire), kWaitMs);

    // One leaves by itself.
    b->close();
    QTRY_COMPARE_WITH_TIMEOUT(slotName(2), QString(), kWaitMs);
    QVERIFY(!get<QPushButton>(chatNames::placeButton(2))->isEnabled());
    // The particle tells the two cases apart: "bが" for one who left, "あを" further down for one the
    // host sent away.
    QCOMPARE(text(chatNames::statusLabel), u"bが切断しました"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(a->hasReceived(MessageCode(2)), kWaitMs);

    // The other is sent away with its button: No keeps it, Yes ends it.
    QString question;
    answer(u"いいえ"_qs, &question);
    // The click returns only after the question has been answered, so the text and the place can
    // be checked straight away.
    QTest::mouseClick(get<QPushButton>(chatNames::placeButton(1)), Qt::LeftButton);
    QCOMPARE(question, u"KAMIRO Server|あ切断しますか?"_qs);
    QCOMPARE(slotName(1), u"あ"_qs);
    // Each call to answer() covers one box, so the second question needs its own.
    answer(u"はい"_qs, &question);
    QTest::mouseClick(get<QPushButton>(chatNames::placeButton(1)), Qt::LeftButton);
    // The host's side is updated before the click returns; only the peer has to be waited for,
    // since the disconnection reaches it over the socket.
    QCOMPARE(slotName(1), QString());
    QCOMPARE(text(chatNames::statusLabel), u"あを切断しました"_qs);
    // After the last one is sent away the label reads "0", because the host still listens;
    // disconnecting all from the menu empties it.
    QCOMPARE(text(hostNames::memberCountLabel), u"0"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(a->disconnected(), kWaitMs);

    // A newcomer, then everybody is disconnected from the menu.
    auto c = join(port, u"c"_qs, 1);
    // Sending a away freed place 1, and the host still accepts newcomers.
    QVERIFY(c);
    answer(u"はい"_qs, &question);
    get<QAction>(chatNames::disconnectItem)->trigger();
    QCOMPARE(question, u"KAMIRO Server|ｸﾗｲｱﾝﾄを全部切断しますか?"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(c->disconnected(), kWaitMs);
    // TCP delivers what was sent before the connection closed ahead of the close itself, so once c
    // is disconnected this needs no wait.
    QVERIFY(c->hasReceived(MSG_ALL_CLOSED));
    // The log is emptied and disabled, so the next session does not begin with this one's lines.
    QVERIFY(log->toPlainText().isEmpty());
    QVERIFY(!log->isEnabled());
    QCOMPARE(text(hostNames::memberCountLabel), QString());
    QCOMPARE(text(chatNames::statusLabel), u"ｸﾗｲｱﾝﾄを全部切断しました"_qs);
    QVERIFY(!get<QAction>(chatNames::disconnectItem)->isEnabled());

    // The start item is back, its dialog empty; listening starts again.
    QVERIFY(startFromTheMenu(port, &handleShown));
    // "host" was typed into the first dialog, so an empty field shows that the handle is not
    // carried over.
    QCOMPARE(handleShown, QString());
    auto d = join(port, u"d"_qs, 1);
    QVERIFY(d);
    QCOMPARE(text(hostNames::memberCountLabel), u"1"_qs);
    // Lets go of the window here, with d still joined, instead of leaving it until the test object
    // is destroyed.
    form_.reset();
}

QTEST_MAIN(TestHostWindowLoopback)
#include "tst_hostwindowloopback.moc"
