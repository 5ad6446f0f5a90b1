// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The connect dialog on LAN machine b (tests/runonlan.sh) and the real host on machine a
// (support/lanhost.cpp), each with its machine's responder. The host is listed as it announces,
// joined through the list over the veth, and leaves the list when it stops listening.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>

#include "controlnames.h"
#include "japaneseui.h"
#include "lanmachines.h"
#include "modaldriver.h"
#include "namedchild.h"
#include "participantrole.h"
#include "participantwindow.h"
#include "scripteddialogs.h"
#include "texts.h"

using namespace kamiro;
using kamiro::test::ModalDriver;
using kamiro::test::namedChild;
using kamiro::test::Remote;
using kamiro::test::ScriptedDialogs;
namespace lan = kamiro::test::lan;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace connectNames = kamiro::controlNames::connectDialog;
namespace participantNames = kamiro::controlNames::participantWindow;

namespace {

// Runs the connect dialog by key press against a host program on the other machine, and checks the
// list of hosts, the boxes it fills and the names shown after joining. hostOnA returns once the
// host reports that it listens; a Participant then opens the dialog and runs the test's steps
// inside it. Those steps record what they see, and the comparisons follow once the dialog has
// closed. init starts a responder on both machines and cleanup clears up, so a test may stop one
// without harm to the next.
constexpr int kJoined = 10000;

// The host on machine a, listening on port under handle.
std::unique_ptr<Remote> hostOnA(const QString& handle, int port) {
    auto host = std::make_unique<Remote>(
        lan::command({QStringLiteral("in"), QStringLiteral("a"), lan::programForA()}));
    host->send(QStringLiteral("start %1 %2").arg(handle).arg(port));
    // Waiting for the answer keeps a test from looking for a host that is not listening yet.
    // Without one, what the host did print goes into the warning and the caller gets null, which
    // it must check before use.
    if (!host->await(QStringLiteral("listening ")).has_value()) {
        qWarning("the host did not listen: %s", qPrintable(host->lines().join('\n')));
        return nullptr;
    }
    return host;
}

// The host's first three slot names, as its window shows them.
QString slotNames(Remote& host) {
    // The names come joined by '|', so one participant gives "太郎||", two slots being empty. A
    // missing answer becomes a text that no expected value equals, and the comparison then shows
    // it.
    host.send(QStringLiteral("names"));
    return host.await(QStringLiteral("names ")).value_or(QStringLiteral("(no answer)"));
}

// The list's rows as shown: handle|machine|address|port|free.
QStringList rows(QWidget* dialog) {
    const QAbstractItemModel* model =
        namedChild<QTreeView>(*dialog, connectNames::hostList)->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            cells << model->index(row, column).data().toString();
        }
        shown << cells.join(QLatin1Char('|'));
    }
    return shown;
}

// Runs the event loop until the rows equal wanted exactly, in number and order, or ms have passed.
// The tests drop the result and read rows() again, so that a timeout shows up as a comparison with
// the actual rows. An empty wanted holds at once while the list is still empty.
bool waitForRows(QWidget* dialog, const QStringList& wanted, int ms) {
    return QTest::qWaitFor([&] { return rows(dialog) == wanted; }, ms);
}

// A participant window with the responder's browser, on its own machine.
struct Participant {
    // Members are built in this order: role needs dialogs, and form is taken from role.
    ScriptedDialogs dialogs;
    ParticipantRole role{dialogs};
    ParticipantWindow& form = role.window();

    Participant() { form.show(); }

    // Opens the connect dialog from the menu and runs act in it; a dialog left open is cancelled.
    void inConnectDialog(const std::function<void(QDialog*)>& act) {
        // Set up before the action is triggered, because trigger() does not return while the modal
        // dialog is open. That also keeps act, captured by reference, alive while it runs.
        ModalDriver::when("kamiro::ConnectDialog", [&](QWidget* widget) {
            auto* dialog = static_cast<QDialog*>(widget);
            act(dialog);
            // After an act that pressed OK the dialog is hidden already; one still open would hold
            // up the test.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        namedChild<QAction>(form, participantNames::connectItem)->trigger();
    }

    QString hostName() const {
        return namedChild<QLabel>(form, participantNames::hostNameLabel)->text();
    }
};

}  // namespace

// Every test uses its own port, 5000 to 5002, so a row in the list can be told from another test's
// host.
class TestLanWindows : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theHostIsListedAndJoinedThroughTheList();
    void theRowGoesWhenTheHostStops_data();
    void theRowGoesWhenTheHostStops();
    void withoutAResponderTheDialogSaysSoAndTypingConnects();
};

void TestLanWindows::initTestCase() {
    JapaneseUi::install(*qApp);
}

void TestLanWindows::init() {
    // Fails instead of skipping, so a run without the two machines cannot pass for a good one. Qt
    // Test does not run the test function after a failed init().
    if (qEnvironmentVariableIsEmpty("KAMIRO_LAN")) {
        QFAIL("run by tests/runonlan.sh, which makes the two machines");
    }
    QVERIFY(lan::run({QStringLiteral("start"), QStringLiteral("a")}));
    QVERIFY(lan::run({QStringLiteral("start"), QStringLiteral("b")}));
}

void TestLanWindows::cleanup() {
    QVERIFY(lan::clean());
}

// Keyboard only: Tab to the list, Enter on the host's row, Enter on OK; then a second participant
// sees one place fewer.
void TestLanWindows::theHostIsListedAndJoinedThroughTheList() {
    auto host = hostOnA(QStringLiteral("先生"), 5000);
    QVERIFY(host);
    // The last cell is the number of free places: 50 before anybody joins, 49 once taro has.
    const QString row = QStringLiteral("先生|lan-a|10.77.0.1|5000|%1");
    Participant taro;
    QStringList listed;
    QString filled;
    taro.inConnectDialog([&](QDialog* dialog) {
        waitForRows(dialog, {row.arg(50)}, lan::kSeen);
        listed = rows(dialog);
        namedChild<QLineEdit>(*dialog, connectNames::handleBox)->setText(QStringLiteral("太郎"));
        auto* portBox = namedChild<QLineEdit>(*dialog, connectNames::portBox);
        // Starting from the port box, Tab reaches the list and Home its first row. The focus
        // widget is asked for anew before each key, as the focus moves on the way.
        portBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(portBox, Qt::Key_Tab);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Home);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        // Read between the two Enters: the first has filled the boxes from the row, the second
        // closes the dialog.
        filled = namedChild<QLineEdit>(*dialog, connectNames::addressBox)->text() + ':' +
                 namedChild<QLineEdit>(*dialog, connectNames::portBox)->text();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(listed, QStringList{row.arg(50)});
    QCOMPARE(filled, QStringLiteral("10.77.0.1:5000"));
    // The connection is completed after the dialog has closed, so the name is polled for up to
    // kJoined milliseconds. The host is asked for its slots afterwards, since slotNames asks once
    // and does not retry.
    QTRY_COMPARE_WITH_TIMEOUT(taro.hostName(), QStringLiteral("先生"), kJoined);
    QCOMPARE(slotNames(*host), QStringLiteral("太郎||"));
    QCOMPARE(namedChild<QLabel>(taro.form, chatNames::ownNameLabel)->text(),
             QStringLiteral("太郎"));

    Participant hanako;
    // These steps leave the dialog open, so it is cancelled and hanako takes no place; taro, still
    // joined, accounts for the missing one.
    hanako.inConnectDialog([&](QDialog* dialog) {
        waitForRows(dialog, {row.arg(49)}, lan::kSeen);
        listed = rows(dialog);
    });
    QCOMPARE(listed, QStringList{row.arg(49)});
    QVERIFY(taro.dialogs.informs.isEmpty());
    QVERIFY(hanako.dialogs.informs.isEmpty());
}

void TestLanWindows::theRowGoesWhenTheHostStops_data() {
    QTest::addColumn<QString>("how");
    // The value is sent to the host as its command, so a new row needs a command the host program
    // knows.
    QTest::newRow("it disconnects everybody") << "disconnect";
    QTest::newRow("its program quits") << "quit";
}

void TestLanWindows::theRowGoesWhenTheHostStops() {
    QFETCH(QString, how);
    auto host = hostOnA(QStringLiteral("先生"), 5001);
    QVERIFY(host);
    const QString row = QStringLiteral("先生|lan-a|10.77.0.1|5001|50");
    Participant taro;
    QStringList listed;
    QStringList after;
    taro.inConnectDialog([&](QDialog* dialog) {
        // The row must have been seen first: the wait for an empty list below would otherwise
        // succeed before the host was ever listed.
        waitForRows(dialog, {row}, lan::kSeen);
        listed = rows(dialog);
        host->send(how);
        waitForRows(dialog, {}, lan::kGone);
        after = rows(dialog);
    });
    QCOMPARE(listed, QStringList{row});
    QCOMPARE(after, QStringList{});
    // The process is expected to end for this command alone. Its row may go before the process
    // has, hence the polling.
    if (how == QLatin1String("quit")) {
        QTRY_VERIFY(!host->running());
        QVERIFY(host->endedWell());
    }
}

void TestLanWindows::withoutAResponderTheDialogSaysSoAndTypingConnects() {
    // Stops the responder on the dialog's own machine; the host's keeps running. init starts this
    // one again for the next test.
    QVERIFY(lan::run({QStringLiteral("stop"), QStringLiteral("b")}));
    auto host = hostOnA(QStringLiteral("先生"), 5002);
    QVERIFY(host);
    Participant taro;
    QString status;
    bool statusShown = false;
    QStringList listed;
    taro.inConnectDialog([&](QDialog* dialog) {
        auto* line = namedChild<QLabel>(*dialog, connectNames::discoveryStatus);
        // Its text is compared below.
        (void)QTest::qWaitFor([&] { return !line->text().isEmpty(); }, lan::kSeen);
        status = line->text();
        // Taken while the dialog is open, as a label in a closed dialog is not visible.
        statusShown = line->isVisible();
        listed = rows(dialog);
        // With no rows to choose from, handle, address and port are all entered by hand.
        namedChild<QLineEdit>(*dialog, connectNames::handleBox)->setText(QStringLiteral("太郎"));
        namedChild<QLineEdit>(*dialog, connectNames::addressBox)->setText(lan::kAddressA);
        auto* portBox = namedChild<QLineEdit>(*dialog, connectNames::portBox);
        portBox->setText(QStringLiteral("5002"));
        // The port box is followed by the list, and OK comes after the address box.
        namedChild<QLineEdit>(*dialog, connectNames::addressBox)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(status, texts::kNoResponder);
    QVERIFY(statusShown);
    QCOMPARE(listed, QStringList{});
    QTRY_COMPARE_WITH_TIMEOUT(taro.hostName(), QStringLiteral("先生"), kJoined);
    QCOMPARE(slotNames(*host), QStringLiteral("太郎||"));
    QVERIFY(taro.dialogs.informs.isEmpty());
}

QTEST_MAIN(TestLanWindows)
#include "tst_lanwindows.moc"
