// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "chatwindows.h"
#include "controlnames.h"
#include "fakebrowser.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "namedchild.h"
#include "participantrole.h"
#include "participantwindow.h"
#include "reservedport.h"
#include "scripteddialogs.h"
#include "testtimes.h"

using namespace kamiro;
using kamiro::test::hostWindow;
using kamiro::test::kWaitMs;
using kamiro::test::ModalDriver;
using kamiro::test::namedChild;
using kamiro::test::participantWindow;
using kamiro::test::ReservedPort;
using kamiro::test::ScriptedDialogs;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace connectNames = kamiro::controlNames::connectDialog;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace participantNames = kamiro::controlNames::participantWindow;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// T cannot be deduced from the arguments, so each caller names the widget type, as in
// find<QLabel>(...). The window is dereferenced here, so it must not be null, and neither must the
// result, which the helpers below use without a check.
template <typename T>
T* find(QWidget* window, const QString& name) {
    return namedChild<T>(*window, name);
}

QString text(QWidget* window, const QString& label) {
    return find<QLabel>(window, label)->text();
}

// Places are counted from 1, not 0. An empty string stands for a free place, which is how the
// tests see that somebody has left.
QString placeName(QWidget* window, int n) {
    return text(window, chatNames::placeNameBox(n));
}

bool placeButtonEnabled(QWidget* window, int n) {
    return find<QPushButton>(window, chatNames::placeButton(n))->isEnabled();
}

// toPlainText separates lines with a bare line feed whatever the platform, so the expected text is
// built with '\n' and only the saved file has CR LF.
QString logText(QWidget* window) {
    return find<QPlainTextEdit>(window, chatNames::log)->toPlainText();
}

// Types line into the input box and sends it with Enter.
void say(QWidget* window, const QString& line) {
    // setText replaces the whole content, so text left in the box from before cannot get into the
    // line that is sent.
    auto* input = find<QLineEdit>(window, chatNames::inputBox);
    input->setFocus();
    input->setText(line);
    QTest::keyClick(input, Qt::Key_Return);
}

// A participant window with its own dialogs, as on its own machine.
struct Participant {
    QString handle;
    // Must stay above form: members are initialised in the order they are declared, and form is
    // built from dialogs. Destruction runs the other way, so the window goes before the dialogs it
    // was given.
    ScriptedDialogs dialogs;
    std::shared_ptr<ParticipantWindow> form;
    // Counts the chat sounds of this window alone. Declared last, so that the spy is gone before
    // the window it listens to.
    std::unique_ptr<QSignalSpy> sounds;

    // The spy is attached before the window is shown or joined, so its count starts from zero
    // sounds and misses none.
    explicit Participant(const QString& name) : handle(name), form(participantWindow(dialogs)) {
        sounds = std::make_unique<QSignalSpy>(form.get(), &ChatWindow::chatSoundPlayed);
        form->show();
    }

    // Connect item, dialog filled in, OK pressed and released by mouse.
    void connectTo(quint16 port) {
        // The handler has to be in place before the item is triggered at the end, because the
        // dialog is opened and answered during that trigger. It captures this, so the Participant
        // must stay alive and at the same address until then.
        ModalDriver::when(
            "kamiro::ConnectDialog",
            [this, port](QWidget* dialog) {
                find<QLineEdit>(dialog, connectNames::handleBox)->setText(handle);
                find<QLineEdit>(dialog, connectNames::addressBox)->setText(u"127.0.0.1"_qs);
                find<QLineEdit>(dialog, connectNames::portBox)->setText(QString::number(port));
                auto* ok = find<QPushButton>(dialog, connectNames::okButton);
                QTest::mousePress(ok, Qt::LeftButton);
                QTest::mouseRelease(ok, Qt::LeftButton);
            },
            nullptr);
        find<QAction>(form.get(), participantNames::connectItem)->trigger();
    }

    // Describes places 1 to upTo in one string, so that one comparison covers names and buttons
    // together. Each place gives its name and then + for an enabled button or - for a disabled
    // one. With three joined and upTo 4 the result is 太郎+|花子+|次郎+|-, where the last place has no
    // name.
    QString panel(int upTo) const {
        QStringList names;
        for (int n = 1; n <= upTo; ++n) {
            names << placeName(form.get(), n) +
                         (placeButtonEnabled(form.get(), n) ? u"+"_qs : u"-"_qs);
        }
        return names.join(u'|');
    }
};

// Only turns hex digits into bytes and converts no text: "89D48E71" gives four bytes. The expected
// file content therefore does not depend on a text codec that could share a mistake with the code
// under test.
QByteArray cp932(const char* hex) {
    return QByteArray::fromHex(hex);
}

}  // namespace

// A host window and three participant windows over 127.0.0.1, driven only through their dialogs,
// buttons, input boxes and menus.
class TestParticipantWindowLoopback : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this once before the first test, so the Japanese interface is installed before
    // either test builds a window.
    void initTestCase() { JapaneseUi::install(*qApp); }
    void aConversationFromJoinToDisconnectAll();
    void aHostChosenFromTheListIsJoinedByKeysAlone();
};

// One long scenario in which each stage starts from the state the previous one left: listen, join,
// talk, save, one leaves, one is sent away, all are disconnected. Stages cannot be reordered
// without changing the expected places, logs and question lists. Effects that cross a socket are
// waited for, while those in the acting window are compared at once.
void TestParticipantWindowLoopback::aConversationFromJoinToDisconnectAll() {
    const ReservedPort reserved;
    const quint16 port = reserved.number();
    ScriptedDialogs hostDialogs;
    auto host = hostWindow(hostDialogs);
    // Attached before the server starts, so that it counts the host's sounds for the whole test.
    QSignalSpy hostSounds(host.get(), &ChatWindow::chatSoundPlayed);
    host->show();
    ModalDriver::when("kamiro::StartServerDialog", [port](QWidget* dialog) {
        find<QLineEdit>(dialog, startNames::handleBox)->setText(u"先生"_qs);
        find<QLineEdit>(dialog, startNames::portBox)->setText(QString::number(port));
        find<QPushButton>(dialog, startNames::okButton)->click();
    });
    find<QAction>(host.get(), hostNames::startItem)->trigger();
    // Compared without waiting: the dialog has been answered and the server is listening by the
    // time trigger returns.
    QCOMPARE(text(host.get(), chatNames::statusLabel),
             QStringLiteral("ポート%1を監視中...").arg(port));

    // Three join in turn.
    std::vector<std::unique_ptr<Participant>> people;
    for (const QString& handle : {u"太郎"_qs, u"花子"_qs, u"次郎"_qs}) {
        people.push_back(std::make_unique<Participant>(handle));
        people.back()->connectTo(port);
        // The size after the push is the place the newcomer should get: 1 for the first, 3 for the
        // last. Waiting for the name at the host before the next one connects fixes the order of
        // the places; otherwise two joins could overtake each other.
        const int slot = int(people.size());
        QTRY_COMPARE_WITH_TIMEOUT(placeName(host.get(), slot), handle, kWaitMs);
    }
    for (const auto& p : people) {
        // The wait comes first because news of later joins reaches the earlier participants over
        // the network. Once the panel is complete, the labels below are compared without a wait.
        QTRY_COMPARE_WITH_TIMEOUT(p->panel(4), u"太郎+|花子+|次郎+|-"_qs, kWaitMs);
        QCOMPARE(text(p->form.get(), chatNames::ownNameLabel), p->handle);
        QCOMPARE(text(p->form.get(), participantNames::hostNameLabel), u"先生"_qs);
        QCOMPARE(text(p->form.get(), chatNames::statusLabel), u"チャット可能状態です"_qs);
    }
    Participant& taro = *people[0];
    Participant& hanako = *people[1];
    Participant& jiro = *people[2];

    // Lines from a participant, the host and another reach every log, the writer's too, in order.
    QString expected;
    // Adds line to the text expected so far and waits until the host's log and all the
    // participants' logs equal the whole of it. After two calls expected holds both lines, each
    // ended by a line feed. Comparing everything and not just the last line also catches a line
    // that is doubled, lost or out of order.
    const auto everyLogShows = [&](const QString& line) {
        expected += line + u'\n';
        const bool all = QTest::qWaitFor(
            [&] {
                bool same = logText(host.get()) == expected;
                for (const auto& p : people) {
                    same = same && logText(p->form.get()) == expected;
                }
                return same;
            },
            kWaitMs);
        if (!all) {
            qWarning("host log: %s", qPrintable(logText(host.get())));
        }
        return all;
    };
    // Each line is awaited in every log before another window speaks. Lines sent over different
    // connections at the same time would have no fixed order.
    say(hanako.form.get(), u"こんにちは"_qs);
    QVERIFY(everyLogShows(u"花子>>こんにちは"_qs));
    say(host.get(), u"ようこそ"_qs);
    QVERIFY(everyLogShows(u"先生>>ようこそ"_qs));
    say(taro.form.get(), u"よろしく"_qs);
    QVERIFY(everyLogShows(u"太郎>>よろしく"_qs));
    // Three lines were spoken and each participant counts all three, its own among them. The host
    // counts only the two that came from participants.
    for (const auto& p : people) {
        QCOMPARE(p->sounds->size(), 3);
    }
    QCOMPARE(hostSounds.size(), 2);  // not for the host's own line

    // Every participant saves its log: one quoted record in CP932 with CR LF line ends.
    const QByteArray record = "\"" + cp932("89D48E71") + ">>" + cp932("82B182F182C982BF82CD") +
                              "\r\n" + cp932("90E690B6") + ">>" + cp932("82E682A482B182BB") +
                              "\r\n" + cp932("91BE9859") + ">>" + cp932("82E682EB82B582AD") +
                              "\r\n\"\r\n";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const auto& p : people) {
        // The path is set before the trigger because the save dialog's scripted answer is taken
        // from it. Each participant has a file name of its own, so a window that saved nothing
        // cannot pass on another's file.
        p->dialogs.savePath = dir.filePath(p->handle + u".txt"_qs);
        find<QAction>(p->form.get(), participantNames::saveItem)->trigger();
        QFile saved(p->dialogs.savePath);
        // Opened without the Text flag, so that CR LF is read as it stands and not turned into a
        // line feed.
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), record);
    }

    // 次郎 leaves from his menu.
    find<QAction>(jiro.form.get(), chatNames::disconnectItem)->trigger();
    // Comparing the whole list also shows that nothing else was asked in this window since it was
    // made, including on joining and saving.
    QCOMPARE(jiro.dialogs.questions, QStringList{u"KAMIRO Client|切断しますか?"_qs});
    // The leaver's own status changes at once. The host and the other participants learn of it
    // over their connections, so they are waited for below.
    QCOMPARE(text(jiro.form.get(), chatNames::statusLabel), u"切断しました"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(placeName(host.get(), 3), QString(), kWaitMs);
    for (Participant* p : {&taro, &hanako}) {
        QTRY_COMPARE_WITH_TIMEOUT(p->panel(3), u"太郎+|花子+|-"_qs, kWaitMs);
        QCOMPARE(text(p->form.get(), chatNames::statusLabel), u"次郎が切断しました"_qs);
    }

    // The host sends 太郎 away with his place's button.
    QTest::mouseClick(find<QPushButton>(host.get(), chatNames::placeButton(1)), Qt::LeftButton);
    QCOMPARE(hostDialogs.questions, QStringList{u"KAMIRO Server|太郎切断しますか?"_qs});
    QTRY_COMPARE_WITH_TIMEOUT(text(taro.form.get(), chatNames::statusLabel),
                              u"サーバ側から切断されました"_qs, kWaitMs);
    QVERIFY(find<QAction>(taro.form.get(), participantNames::connectItem)->isEnabled());
    // Being cut off also empties the log, which held three lines until now.
    QVERIFY(logText(taro.form.get()).isEmpty());
    // Places do not move up: place 1 becomes free and 花子 keeps place 2.
    QTRY_COMPARE_WITH_TIMEOUT(hanako.panel(2), u"-|花子+"_qs, kWaitMs);
    QCOMPARE(text(hanako.form.get(), chatNames::statusLabel), u"太郎が切断しました"_qs);

    // And then everybody from its menu.
    find<QAction>(host.get(), chatNames::disconnectItem)->trigger();
    // 花子 is the only one still joined, so she alone can show that the host's menu item reaches the
    // participants.
    QTRY_COMPARE_WITH_TIMEOUT(text(hanako.form.get(), chatNames::statusLabel),
                              u"サーバ側から切断されました"_qs, kWaitMs);
    QCOMPARE(hanako.panel(3), u"-|-|-"_qs);
    QCOMPARE(text(hanako.form.get(), participantNames::hostNameLabel), QString());
    QVERIFY(!find<QPlainTextEdit>(hanako.form.get(), chatNames::log)->isEnabled());
    QVERIFY(find<QAction>(hanako.form.get(), participantNames::connectItem)->isEnabled());
    QVERIFY(!find<QAction>(hanako.form.get(), chatNames::disconnectItem)->isEnabled());
    QVERIFY(find<QAction>(host.get(), hostNames::startItem)->isEnabled());

    // The participants go first, while the host still exists. taro, hanako and jiro refer into
    // people and must not be used after this.
    people.clear();
    host.reset();
}

// A host a browser reports, chosen from the dialog's list with Tab, an arrow and Enter; Enter on OK
// joins it. The browser goes with the dialog.
void TestParticipantWindowLoopback::aHostChosenFromTheListIsJoinedByKeysAlone() {
    const ReservedPort reserved;
    const quint16 port = reserved.number();
    ScriptedDialogs hostDialogs;
    auto host = hostWindow(hostDialogs);
    host->show();
    ModalDriver::when("kamiro::StartServerDialog", [port](QWidget* dialog) {
        find<QLineEdit>(dialog, startNames::handleBox)->setText(u"先生"_qs);
        find<QLineEdit>(dialog, startNames::portBox)->setText(QString::number(port));
        find<QPushButton>(dialog, startNames::okButton)->click();
    });
    find<QAction>(host.get(), hostNames::startItem)->trigger();

    // browsers and dialogs are declared before role, which is built from both. Locals are
    // destroyed in reverse order, so role goes first.
    test::FakeBrowsers browsers;
    ScriptedDialogs dialogs;
    ParticipantRole role(dialogs, ParticipantRole::tcpEndpoint(), browsers.maker());
    ParticipantWindow& form = role.window();
    form.show();
    // The window has to be on screen before the dialog opens, since the rest of the test depends
    // on keyboard focus.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Set in the handler and checked after the trigger, because a failing QVERIFY inside the
    // lambda would return from the lambda only and the test would go on.
    bool listed = false;
    ModalDriver::when("kamiro::ConnectDialog", [&](QWidget* dialog) {
        if (browsers.current() == nullptr) {
            static_cast<QDialog*>(dialog)->reject();  // so that the test goes on to fail
            return;
        }
        FoundHost found = test::FakeBrowser::host(u"先生"_qs, u"kyoushitsu"_qs, port);
        found.freePlaces = 50;
        browsers.current()->find(found);
        // A second row makes the choice count. Its address and port are not those of this test's
        // host, so joining from the wrong row cannot put 太郎 in the host's first place.
        browsers.current()->find(test::FakeBrowser::host(u"別"_qs, u"other"_qs, 1, u"10.0.0.9"_qs));
        // Only the handle is typed. The address and port have to come from the chosen row.
        find<QLineEdit>(dialog, connectNames::handleBox)->setText(u"太郎"_qs);
        auto* portBox = find<QLineEdit>(dialog, connectNames::portBox);
        // Starting from the port box checks the tab order as well: one Tab from here must land on
        // the list.
        portBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(portBox, Qt::Key_Tab);
        auto* list = find<QTreeView>(dialog, connectNames::hostList);
        listed = dialog->focusWidget() == list;
        if (!listed) {
            static_cast<QDialog*>(dialog)->reject();  // so that the test goes on to fail
            return;
        }
        // The arrow keys start at 先生's row, first in handle order.
        QTest::keyClick(list, Qt::Key_Down);
        // Down goes to the second row and Up comes back, so the arrows are exercised and the
        // choice still falls on 先生.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        // The focus is asked for again because choosing a row has moved it. This Enter must go to
        // the widget that has it now, not to the list.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        // A dialog left open would keep the trigger from returning and hang the test. Once it is
        // rejected, the waits for the joined names fail instead.
        if (dialog->isVisible()) {
            static_cast<QDialog*>(dialog)->reject();  // the keys did not join
        }
    });
    find<QAction>(&form, participantNames::connectItem)->trigger();
    QVERIFY(listed);
    // Checked after the trigger has returned, when the dialog is closed. One dialog must have made
    // exactly one browser and left none behind.
    QVERIFY(browsers.current() == nullptr);
    QCOMPARE(browsers.made(), 1);
    // The join is awaited at the host first and then in the participant's own window, after which
    // its name label is compared without a wait.
    QTRY_COMPARE_WITH_TIMEOUT(placeName(host.get(), 1), u"太郎"_qs, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(text(&form, participantNames::hostNameLabel), u"先生"_qs, kWaitMs);
    QCOMPARE(text(&form, chatNames::ownNameLabel), u"太郎"_qs);
}

QTEST_MAIN(TestParticipantWindowLoopback)
#include "tst_participantwindowloopback.moc"
