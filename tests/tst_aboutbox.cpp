// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

#include "aboutbox.h"
#include "author.h"
#include "chatwindows.h"
#include "controlnames.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "namedchild.h"
#include "scripteddialogs.h"

using namespace kamiro;
using kamiro::test::Kind;
using kamiro::test::ModalDriver;
using kamiro::test::namedChild;
using kamiro::test::ScriptedDialogs;
using kamiro::test::showChatWindow;
namespace aboutNames = kamiro::controlNames::aboutBox;
namespace chatNames = kamiro::controlNames::chatWindow;

namespace {

// The names are plain C strings, while namedChild takes a Qt string.
QLabel* label(QWidget* box, const char* name) {
    return namedChild<QLabel>(*box, QLatin1String(name));
}

// What one about box showed, read while open.
struct Seen {
    // Turns null when the box is destroyed, so a test can tell a destroyed box from a hidden one.
    QPointer<QWidget> box;
    QWidget* parent = nullptr;
    bool modal = false;
    QString title;
    // Copies, since the labels cannot be asked once the box is gone.
    QStringList texts;
};

// The texts come in the fixed order of this list, so two openings can be compared as whole lists.
QStringList textsOf(QWidget* box) {
    QStringList out;
    for (const char* name :
         {aboutNames::programName, aboutNames::version, aboutNames::descriptionCaption,
          aboutNames::description, aboutNames::authorCaption, aboutNames::authorName,
          aboutNames::emailCaption, aboutNames::email, aboutNames::homePageCaption,
          aboutNames::homePage, aboutNames::notice}) {
        out << label(box, name)->text();
    }
    return out;
}

// Opens the about box from the menu and closes it the given way.
Seen openAndClose(ChatWindow& window, const QString& how) {
    Seen seen;
    // Set up before the menu item is triggered, because the box holds up the caller until it
    // closes. seen is taken by reference and outlives the box for the same reason.
    ModalDriver::when("kamiro::AboutBox", [&seen, how](QWidget* box) {
        // Everything is read before the box is told to close.
        seen = {box, box->parentWidget(), box->isModal(), box->windowTitle(), textsOf(box)};
        // The data rows use "ok", "escape" and "close"; the last one takes the final branch.
        if (how == u"ok") {
            QTest::mouseClick(box->findChild<QPushButton*>(aboutNames::okButton), Qt::LeftButton);
        } else if (how == u"escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->close();
        }
    });
    // Returns after the box has closed, so seen is filled by then.
    window.findChild<QAction*>(chatNames::aboutItem)->trigger();
    return seen;
}

}  // namespace

// The layout and content tests make the box directly; the other two open it as the program does,
// in its own event loop. A function ending in _data supplies the rows for the test it is named
// after, which runs once per row.
class TestAboutBox : public QObject {
    Q_OBJECT

  private slots:
    // Runs once ahead of the tests, so it is in place before any box is made.
    void initTestCase() { JapaneseUi::install(*qApp); }
    void layout_data();
    void layout();
    void content();
    void opensAfreshAndClosesEveryWay_data();
    void opensAfreshAndClosesEveryWay();
    void socketEventsGoOnWhileItIsOpen();
};

void TestAboutBox::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // Each row is named after its control, so a failure tells which one is out of place.
    QTest::newRow(aboutNames::picture) << QString(aboutNames::picture) << QRect(8, 5, 90, 80);
    QTest::newRow(aboutNames::description)
        << QString(aboutNames::description) << QRect(3, 88, 337, 41);
    QTest::newRow(aboutNames::notice) << QString(aboutNames::notice) << QRect(3, 200, 244, 53);
    QTest::newRow(aboutNames::okButton) << QString(aboutNames::okButton) << QRect(256, 208, 73, 25);
    // Places are as laid out, not as visible: this rule is 368 wide in a box 338 wide.
    QTest::newRow(aboutNames::rule) << QString(aboutNames::rule) << QRect(0, 192, 368, 1);
}

void TestAboutBox::layout() {
    QFETCH(QString, name);
    AboutBox box;
    QCOMPARE(box.size(), QSize(338, 252));
    // Equal limits keep the user from resizing the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* control = box.findChild<QWidget*>(name);
    // Stops the row here, since the next line would otherwise go through a null pointer.
    QVERIFY(control != nullptr);
    // Compares with the "place" column of the current row.
    QTEST(control->geometry(), "place");
}

void TestAboutBox::content() {
    AboutBox box;
    box.show();
    // Waits until the window is on screen, and ends the test if that does not happen in time.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), u"バージョン情報"_qs);
    QCOMPARE(label(&box, aboutNames::version)->text(), u"バージョン　1.0.0"_qs);
    QCOMPARE(label(&box, aboutNames::descriptionCaption)->text(), u"ｱﾌﾟﾘｹｰｼｮﾝの説明"_qs);
    QCOMPARE(label(&box, aboutNames::authorName)->text(), Author::name());
    // With an empty address, an empty label would pass the next comparison.
    QVERIFY(!Author::email().isEmpty());
    // The label shows the address with a full-width at sign, so the expected text is built by the
    // same replacement.
    QCOMPARE(label(&box, aboutNames::email)->text(), QString(Author::email()).replace(u'@', u'＠'));
    // The build's address has an at sign, so the check above saw it replaced.
    QVERIFY(label(&box, aboutNames::email)->text().contains(u'＠'));
    QCOMPARE(label(&box, aboutNames::homePage)->text(), Author::homePage());
    QCOMPARE(label(&box, aboutNames::notice)->toolTip(), u"よく読んでください。"_qs);
    QVERIFY(label(&box, aboutNames::notice)->wordWrap());
    QVERIFY(label(&box, aboutNames::description)->wordWrap());

    // Auto-sized labels sit where laid out and show their whole text.
    QCOMPARE(label(&box, aboutNames::programName)->pos(), QPoint(104, 8));
    QCOMPARE(label(&box, aboutNames::email)->pos(), QPoint(128, 145));
    for (const char* name : {aboutNames::programName, aboutNames::version, aboutNames::authorName,
                             aboutNames::email, aboutNames::homePage}) {
        QLabel* l = label(&box, name);
        // Without word wrap the size hint covers the whole text, so a narrower label would cut it
        // off. The name in the message tells which label failed.
        QVERIFY2(l->width() >= l->sizeHint().width(), name);
    }
    QCOMPARE(label(&box, aboutNames::programName)->font().pointSizeF(), 21.75);
    QVERIFY(label(&box, aboutNames::programName)->font().bold());
    QCOMPARE(label(&box, aboutNames::email)->palette().color(QPalette::WindowText),
             QColor(0, 0, 255));
    QCOMPARE(label(&box, aboutNames::homePage)->palette().color(QPalette::WindowText),
             QColor(0, 0, 255));

    auto* image = box.findChild<QLabel*>(aboutNames::picture);
    // The same size as the picture's place in the layout rows; an image that failed to load would
    // give an empty size.
    QCOMPARE(image->pixmap().size(), QSize(90, 80));
}

// Both kinds of window are covered and each way of closing appears, but not every pairing.
void TestAboutBox::opensAfreshAndClosesEveryWay_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("how");
    QTest::newRow("host, OK") << Kind::Host << u"ok"_qs;
    QTest::newRow("host, close box") << Kind::Host << u"close"_qs;
    QTest::newRow("participant, OK") << Kind::Participant << u"ok"_qs;
    QTest::newRow("participant, Esc") << Kind::Participant << u"escape"_qs;
}

// Each opening is a new modal box, same content, owned by no window. However it closes, nothing of
// it stays.
void TestAboutBox::opensAfreshAndClosesEveryWay() {
    QFETCH(Kind, kind);
    QFETCH(QString, how);
    ScriptedDialogs dialogs;
    // The window is given these scripted dialogs, so a message it shows lands in informs, checked
    // at the end.
    std::shared_ptr<ChatWindow> window = showChatWindow(kind, dialogs);

    const Seen first = openAndClose(*window, how);
    QVERIFY(first.modal);
    // No parent, although it was opened from this window's menu.
    QCOMPARE(first.parent, nullptr);
    QCOMPARE(first.title, u"バージョン情報"_qs);
    // Null means destroyed, not just hidden, so the second opening cannot be showing the same box.
    QVERIFY(first.box.isNull());
    const Seen second = openAndClose(*window, how);
    QVERIFY(second.box.isNull());
    QCOMPARE(second.texts, first.texts);
    // A modal box left behind would go on blocking input to the window.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Closing the box must not take the window with it.
    QVERIFY(window->isVisible());
    QVERIFY(dialogs.informs.isEmpty());
}

// The box waits in its own event loop; the window's timers and sockets go on.
void TestAboutBox::socketEventsGoOnWhileItIsOpen() {
    bool ranMeanwhile = false;
    ModalDriver::when("kamiro::AboutBox", [&](QWidget* box) {
        // Started while the box is open, so it can only fire if events are still handled. box is
        // captured by copy because the outer parameter is gone by then; as the timer's context it
        // also cancels the call if it is destroyed first.
        QTimer::singleShot(20, box, [&, box] {
            ranMeanwhile = true;
            box->close();
        });
    });
    // Returns once the timer has closed the box, which keeps ranMeanwhile alive for the callback.
    AboutBox::showAbout();
    QVERIFY(ranMeanwhile);
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
