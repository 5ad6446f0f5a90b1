// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "chatwindow.h"
#include "controlnames.h"
#include "eventlooppeer.h"
#include "faces.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "namedchild.h"
#include "reservedport.h"
#include "scripteddialogs.h"
#include "startup.h"
#include "testtimes.h"
#include "wiremessage.h"

using namespace kamiro;
using kamiro::test::EventLoopPeer;
using kamiro::test::kWaitMs;
using kamiro::test::ModalDriver;
using kamiro::test::namedChild;
using kamiro::test::ReservedPort;
using kamiro::test::ScriptedDialogs;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace chooserNames = kamiro::controlNames::startupChooser;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// The program from its start, dialogs answered by the test: No unless told otherwise, since Yes
// ends the process.
struct Fixture {
    // Declared before startup, which is given a reference to it and asks its questions through it.
    ScriptedDialogs dialogs;
    Startup startup{dialogs};

    Fixture() {
        dialogs.answer = false;
        startup.start();
        // The tests send keys to focusWidget(), which is null while no window of the program is
        // active. qFatal() ends the whole run here instead of letting each test fail on that.
        if (!QTest::qWaitForWindowActive(startup.chooser())) {
            qFatal("chooser not active");
        }
    }
    // Searches the chooser as it is at the moment of the call, so it can be used only until the
    // chooser has gone, which follows choose().
    template <typename T>
    T* get(const QString& name) {
        return namedChild<T>(*startup.chooser(), name);
    }
    QPushButton* button(const char* name) { return get<QPushButton>(QLatin1String(name)); }
    // 1: server, 2: participant.
    QRadioButton* option(int n) {
        return get<QRadioButton>(n == 1 ? chooserNames::serverOption : chooserNames::clientOption);
    }

    // Picks the role by mouse and presses OK; returns the chat window opened.
    ChatWindow* choose(int optionNumber) {
        // The window is read straight after the click on OK, without a wait, so OK must open it
        // before the click returns. The chooser itself may live on until events run.
        QRadioButton* radio = option(optionNumber);
        // On its caption, where a user clicks.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(30, radio->height() / 2));
        // A click that missed the option would leave the role chosen before, and the test would go
        // on with the wrong window. It stops here instead.
        if (!radio->isChecked()) {
            qFatal("option %d not chosen", optionNumber);
        }
        QTest::mouseClick(button(chooserNames::okButton), Qt::LeftButton);
        return startup.chatWindow();
    }
};

// topLevelWidgets() also returns hidden windows, which are left out. Its order is not defined, so
// results are compared as a list only where one window is expected.
QList<QWidget*> visibleWindows() {
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            shown << widget;
        }
    }
    return shown;
}

// Children: the program from its start, with one action on the chooser once shown. Anything that
// runs after the event loop ends leaves a line on stdout.
int child(int argc, char** argv, const QByteArray& what) {
    // Builds its own application, so main() must come here before it creates one: a process can
    // have only one at a time.
    QApplication app(argc, argv);
    JapaneseUi::install(app);
    ScriptedDialogs dialogs;
    // Yes to every question, unlike in Fixture: here the process is meant to end, and it is a
    // child of the test.
    dialogs.answer = true;
    Startup startup(dialogs);
    startup.start();
    // The timer is set before the event loop runs and fires once it does, so the action happens
    // inside exec(), as a user's would.
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitForWindowActive(startup.chooser())) {
            std::puts("chooser not active");
        } else if (what == "close") {
            startup.chooser()->close();
        } else if (what == "help, then close") {
            // The help button is clicked first so that a second window is open when the chooser
            // closes. If that window kept the program running, exec() would not return and
            // runChild() would give up waiting.
            startup.chooser()->findChild<QPushButton*>(chooserNames::helpButton)->click();
            startup.chooser()->close();
        } else {
            // Any other word, such as "enter", leads here. The chooser starts with the focus on
            // its quit button, so Return presses that.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    });
    const int code = QApplication::exec();
    // Reached only when exec() returns. If the process ends inside the handler of the question,
    // this line is not printed, and the empty output tells the two endings apart.
    std::printf("event loop ended; %lld questions, %s\n", qlonglong(dialogs.questions.size()),
                startup.chatWindow() != nullptr ? "a chat window" : "no chat window");
    return code;
}

// Starts this same executable with two arguments, which main() recognises and passes to child(). A
// process of its own is needed because ending the program would end the test run too.
QByteArray runChild(const char* what, int* exitCode) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {u"--child"_qs, QLatin1String(what)});
    // A child that hangs is killed and reported by the returned text. *exitCode is then left as
    // the caller set it, and the callers begin with -1. A crash gives -1 as well.
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished(kWaitMs);
        return "did not end";
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Standard output only: warnings that Qt writes to standard error do not disturb the exact
    // comparisons.
    return process.readAllStandardOutput();
}

}  // namespace

class TestStartupChooser : public QObject {
    Q_OBJECT

  private slots:
    // Sets up the application once, before the first Fixture builds a Startup on it.
    void initTestCase() { Startup::prepare(*qApp); }
    void startState();
    void everyWindowCarriesTheProgramIcon_data();
    void everyWindowCarriesTheProgramIcon();
    void layout_data();
    void layout();
    void tabOrder();
    void okOpensTheChosenWindowAndTheChooserGoes_data();
    void okOpensTheChosenWindowAndTheChooserGoes();
    void enterAtOnceAsksTheQuitQuestion();
    void helpOpensOverTheChooserAndGoesWithIt();
    void quitQuestionTitlesAndNoRefusesTheClose_data();
    void quitQuestionTitlesAndNoRefusesTheClose();
    void noLeavesARunningHostAsItWas();
    void closeBoxEndsTheProgramWithoutAQuestion_data();
    void closeBoxEndsTheProgramWithoutAQuestion();
    void yesToTheChoosersQuestionEndsAtOnce();
};

void TestStartupChooser::startState() {
    Fixture f;
    StartupChooser* chooser = f.startup.chooser();
    QCOMPARE(visibleWindows(), QList<QWidget*>{chooser});
    QCOMPARE(chooser->windowTitle(), u"KAMIRO"_qs);
    QCOMPARE(chooser->size(), QSize(396, 141));
    QCOMPARE(chooser->minimumSize(), chooser->maximumSize());
    QVERIFY(!(chooser->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(chooser->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint screenCentre = chooser->screen()->availableGeometry().center();
    // Whole pixels make each centre inexact by a little, so the horizontal and vertical
    // differences may add up to 2.
    QVERIFY((chooser->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    QVERIFY(f.option(1)->isChecked());
    QVERIFY(!f.option(2)->isChecked());
    // Because the focus starts on quit, Enter pressed at once asks the quit question, as a later
    // test does.
    QCOMPARE(QApplication::focusWidget(), f.button(chooserNames::quitButton));
    QVERIFY(f.startup.chatWindow() == nullptr);
    // The title picture is drawn: its shown size, and more than one colour.
    const QPixmap picture = f.get<QLabel>(chooserNames::titlePicture)->pixmap();
    // 4 pixels less each way than the label's 214 by 134 in layout_data().
    QCOMPARE(picture.size(), QSize(210, 130));
    const QImage image = picture.toImage();
    // A blank picture would have one colour everywhere, so the corner need differ from only one of
    // the two points.
    QVERIFY(image.pixel(5, 5) != image.pixel(105, 40) ||
            image.pixel(5, 5) != image.pixel(105, 110));
}

void TestStartupChooser::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    // A label is neither a button nor a group box, so for this row only the place is compared and
    // the caption stays empty.
    QTest::newRow("title picture")
        << QString(chooserNames::titlePicture) << QString() << QRect(0, 8, 214, 134);
    QTest::newRow("frame") << QString(chooserNames::roleFrame) << u"接続形態"_qs
                           << QRect(216, 8, 177, 73);
    QTest::newRow("OK") << QString(chooserNames::okButton) << u"OK"_qs << QRect(216, 104, 57, 33);
    QTest::newRow("quit") << QString(chooserNames::quitButton) << u"終了"_qs
                          << QRect(280, 104, 57, 33);
    QTest::newRow("help") << QString(chooserNames::helpButton) << u"ヘルプ"_qs
                          << QRect(344, 104, 49, 33);
    // The null QRect tells layout() not to compare the place of the options. Their frame and font
    // are checked instead.
    QTest::newRow("server") << QString(chooserNames::serverOption) << u"Server"_qs << QRect();
    QTest::newRow("client") << QString(chooserNames::clientOption) << u"Client"_qs << QRect();
}

void TestStartupChooser::layout() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    Fixture f;
    QWidget* widget = f.get<QWidget>(name);
    if (!place.isNull()) {
        QCOMPARE(widget->geometry(), place);
    }
    // The casts are not exclusive. A push button passes this one and the next, and an option
    // passes this one and the last, so each control gets every check that fits it.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), caption);
    }
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        // In a dialog Enter can also reach a button through autoDefault, so both properties must
        // be off.
        QVERIFY(!push->isDefault() && !push->autoDefault());
    }
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        QCOMPARE(frame->title(), caption);
    }
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QCOMPARE(radio->parentWidget(), f.get<QWidget>(chooserNames::roleFrame));
        QCOMPARE(radio->font().family(), QString::fromUtf8(faces::kGothic));
        QCOMPARE(radio->font().pointSizeF(), 12.0);
    }
}

void TestStartupChooser::tabOrder() {
    Fixture f;
    // The first Tab leaves the quit button, so the list begins with what follows it and ends where
    // it began. The options are a single stop, at the checked one: option(2) is not in the list.
    const QList<QWidget*> order{f.button(chooserNames::okButton), f.option(1),
                                f.button(chooserNames::helpButton),
                                f.button(chooserNames::quitButton)};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestStartupChooser::okOpensTheChosenWindowAndTheChooserGoes_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    // inherits() compares the name in the meta-object, which includes the namespace.
    QTest::newRow("Server") << 1 << u"kamiro::HostWindow"_qs << u"KAMIRO Server"_qs;
    QTest::newRow("Client") << 2 << u"kamiro::ParticipantWindow"_qs << u"KAMIRO Client"_qs;
}

void TestStartupChooser::okOpensTheChosenWindowAndTheChooserGoes() {
    QFETCH(int, option);
    QFETCH(QString, className);
    QFETCH(QString, title);
    Fixture f;
    // The pointer turns null by itself when the chooser is destroyed, so it can still be asked
    // afterwards.
    QPointer<StartupChooser> chooser = f.startup.chooser();
    ChatWindow* window = f.choose(option);
    QVERIFY(window != nullptr);
    QVERIFY(window->inherits(className.toLatin1().constData()));
    QCOMPARE(window->windowTitle(), title);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    // The chooser does not have to be gone when OK returns, so its end is awaited. Only then is
    // the chat window the one window shown.
    QTRY_VERIFY_WITH_TIMEOUT(chooser.isNull(), kWaitMs);
    QCOMPARE(visibleWindows(), QList<QWidget*>{window});
    QVERIFY(f.dialogs.questions.isEmpty());
}

void TestStartupChooser::enterAtOnceAsksTheQuitQuestion() {
    Fixture f;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Each question is recorded as its title, a bar and its text. Comparing the whole list also
    // shows that it was asked once.
    QCOMPARE(f.dialogs.questions, QStringList{u"KAMIRO|終了しますか?"_qs});
    // No: everything as it was.
    QVERIFY(f.startup.chooser()->isVisible());
    QVERIFY(f.startup.chatWindow() == nullptr);
    QCOMPARE(QApplication::focusWidget(), f.button(chooserNames::quitButton));
}

// Help asks nothing and leaves the chooser as it was; the help window goes with the chooser once a
// role is chosen.
void TestStartupChooser::helpOpensOverTheChooserAndGoesWithIt() {
    Fixture f;
    QTest::mouseClick(f.button(chooserNames::helpButton), Qt::LeftButton);
    QVERIFY(f.dialogs.questions.isEmpty());
    QVERIFY(f.dialogs.informs.isEmpty());
    // Found among the chooser's children although it is a window of its own. A QObject deletes its
    // children, which is why the help goes when the chooser does.
    QPointer<QWidget> help = f.startup.chooser()->findChild<QWidget*>(u"helpWindow"_qs);
    QVERIFY(help != nullptr);
    // Two windows come in no fixed order, so the number and the membership are checked apart.
    QCOMPARE(visibleWindows().size(), 2);
    QVERIFY(visibleWindows().contains(help));
    QVERIFY(f.option(1)->isChecked());

    ChatWindow* window = f.choose(1);
    QTRY_VERIFY(help.isNull());
    QCOMPARE(visibleWindows(), QList<QWidget*>{window});
}

void TestStartupChooser::everyWindowCarriesTheProgramIcon_data() {
    QTest::addColumn<int>("option");  // 0: the chooser itself
    QTest::newRow("chooser") << 0;
    QTest::newRow("host window") << 1;
    QTest::newRow("participant window") << 2;
}

void TestStartupChooser::everyWindowCarriesTheProgramIcon() {
    QFETCH(int, option);
    Fixture f;
    // The two branches have different pointer types, so one is cast to the common base. choose()
    // runs only for 1 and 2, and 0 keeps the chooser.
    QWidget* window = option == 0 ? static_cast<QWidget*>(f.startup.chooser()) : f.choose(option);
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    // Each size must be in the icon itself, since pixmap() would also give a scaled image for one
    // that is missing.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
    // Drawn, not blank: the 16-pixel image has the icon's blue in it.
    const QImage small = window->windowIcon().pixmap(16, 16).toImage();
    QVERIFY(small.pixelColor(8, 2).blue() > 120);
}

void TestStartupChooser::quitQuestionTitlesAndNoRefusesTheClose_data() {
    QTest::addColumn<int>("option");  // 0: stay in the chooser
    // "button", "close" and "Ctrl+Q" name a way of quitting. Any other text is taken as the object
    // name of a menu action to trigger.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::newRow("chooser's 終了") << 0 << u"button"_qs << u"KAMIRO"_qs;
    // The title expected in the host window's question ends with a blank, which the window's own
    // title does not. The comparison is exact, so the blank must stay.
    QTest::newRow("host window's close box") << 1 << u"close"_qs << u"KAMIRO Server "_qs;
    QTest::newRow("host window's quit item")
        << 1 << QString(chatNames::quitItem) << u"KAMIRO Server "_qs;
    QTest::newRow("participant window's close box") << 2 << u"close"_qs << u"KAMIRO Client"_qs;
    QTest::newRow("participant window's quit item")
        << 2 << QString(chatNames::quitItem) << u"KAMIRO Client"_qs;
    QTest::newRow("host window's Ctrl+Q") << 1 << u"Ctrl+Q"_qs << u"KAMIRO Server "_qs;
    QTest::newRow("participant window's Ctrl+Q") << 2 << u"Ctrl+Q"_qs << u"KAMIRO Client"_qs;
}

void TestStartupChooser::quitQuestionTitlesAndNoRefusesTheClose() {
    QFETCH(int, option);
    QFETCH(QString, how);
    QFETCH(QString, title);
    Fixture f;
    QWidget* window = f.startup.chooser();
    if (option != 0) {
        window = f.choose(option);
    }
    if (how == u"button") {
        QTest::mouseClick(f.button(chooserNames::quitButton), Qt::LeftButton);
    } else if (how == u"close") {
        // close() returns false when the window refuses its close event, which is what No has to
        // bring about.
        QVERIFY(!window->close());
    } else if (how == u"Ctrl+Q") {
        // A chat window has just opened here, and until it is active focusWidget() may not be in
        // it, so the shortcut would miss.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    } else {
        window->findChild<QAction*>(chatNames::quitItem)->trigger();
    }
    // The same single question is expected whichever way was taken, so no way may ask twice.
    QCOMPARE(f.dialogs.questions, QStringList{title + u"|終了しますか?"_qs});
    QVERIFY(window->isVisible());
}

void TestStartupChooser::noLeavesARunningHostAsItWas() {
    // Kept for the whole test, so the reservation lasts as long as the host may use the port.
    const ReservedPort reserved;
    const quint16 port = reserved.number();
    Fixture f;
    ChatWindow* host = f.choose(1);
    // The handler is registered before the action is triggered, because a modal dialog holds up
    // the code that opened it. It fills in the dialog from inside and presses OK, which lets
    // trigger() return.
    ModalDriver::when("kamiro::StartServerDialog", [port](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(startNames::handleBox)->setText(u"先生"_qs);
        dialog->findChild<QLineEdit*>(startNames::portBox)->setText(QString::number(port));
        dialog->findChild<QPushButton*>(startNames::okButton)->click();
    });
    host->findChild<QAction*>(hostNames::startItem)->trigger();
    EventLoopPeer first;
    QVERIFY(first.connectTo(port));
    first.send(MSG_JOIN, u"太郎"_qs);
    // The host sends a join back to the one who joined, so seeing the own name shows that the host
    // has taken it in.
    QTRY_VERIFY_WITH_TIMEOUT(first.hasReceived(MSG_JOIN, u"太郎"_qs), kWaitMs);
    // Everything received up to the question. Its length is used at the end to cut off this part
    // and look only at what came after.
    const QByteArray beforeTheQuestion = first.received();

    // The answer is No, so the close is refused and the connections are tested from here on.
    QVERIFY(!host->close());
    QCOMPARE(f.dialogs.questions, QStringList{u"KAMIRO Server |終了しますか?"_qs});
    // Still listening with the participant still there: a newcomer is told of it.
    EventLoopPeer second;
    QVERIFY(second.connectTo(port));
    second.send(MSG_JOIN, u"花子"_qs);
    // Only a host that still keeps its list of members can tell the newcomer about "太郎", so this
    // proves more than an open port would.
    QTRY_VERIFY_WITH_TIMEOUT(second.hasReceived(MSG_JOIN, u"太郎"_qs), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(first.hasReceived(MSG_JOIN, u"花子"_qs), kWaitMs);
    QVERIFY(!first.disconnected());
    // The question sent the first participant nothing; since then it got only the newcomer.
    QCOMPARE(first.received().mid(beforeTheQuestion.size()),
             WireMessage::encode(MSG_JOIN, u"花子"_qs));
}

void TestStartupChooser::closeBoxEndsTheProgramWithoutAQuestion_data() {
    QTest::addColumn<QByteArray>("what");
    QTest::newRow("chooser alone") << QByteArray("close");
    // The help window goes with the chooser and keeps nothing running.
    QTest::newRow("help open over it") << QByteArray("help, then close");
}

void TestStartupChooser::closeBoxEndsTheProgramWithoutAQuestion() {
    QFETCH(QByteArray, what);
    // Begins at -1, so a child that did not end cannot pass for one that ended with 0.
    int exitCode = -1;
    const QByteArray out = runChild(what.constData(), &exitCode);
    // The child would have answered Yes, so the count of 0 shows that no question came up. The
    // text also proves that exec() returned in the normal way.
    QCOMPARE(out, QByteArray("event loop ended; 0 questions, no chat window\n"));
    QCOMPARE(exitCode, 0);
}

void TestStartupChooser::yesToTheChoosersQuestionEndsAtOnce() {
    int exitCode = -1;
    // The word is none of those child() knows, so it presses Return on the quit button, and the
    // answer is Yes.
    const QByteArray out = runChild("enter", &exitCode);
    QCOMPARE(out, QByteArray());  // ended from inside the question's handler
    QCOMPARE(exitCode, 0);
}

int main(int argc, char** argv) {
    // One executable serves as test and as child, so the macro that writes a main() is not used.
    // This check comes first because child() creates the application itself.
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0) {
        // An argument count of 1 hides "--child" and its word from QApplication, which then sees
        // an ordinary start of the program.
        return child(1, argv, argv[2]);
    }
    QApplication app(argc, argv);
    TestStartupChooser test;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupchooser.moc"
