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

namespace {

QLabel* label(QWidget* box, const char* name) {
    return namedChild<QLabel>(*box, QLatin1String(name));
}

// What one about box showed, taken while it was open.
struct Seen {
    QPointer<QWidget> box;
    QWidget* parent = nullptr;
    bool modal = false;
    QString title;
    QStringList texts;
};

QStringList textsOf(QWidget* box) {
    QStringList out;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                             "Label8", "Label9", "Label10", "lblDisclaimer"}) {
        out << label(box, name)->text();
    }
    return out;
}

// Opens the about box from the window's menu and closes it the given way.
Seen openAndClose(ChatWindow& window, const QString& how) {
    Seen seen;
    ModalDriver::when("kamiro::AboutBox", [&seen, how](QWidget* box) {
        seen = {box, box->parentWidget(), box->isModal(), box->windowTitle(), textsOf(box)};
        if (how == u"ok") {
            QTest::mouseClick(box->findChild<QPushButton*>(u"Command1"_qs), Qt::LeftButton);
        } else if (how == u"escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->close();
        }
    });
    window.findChild<QAction*>(u"pajyonn"_qs)->trigger();
    return seen;
}

}  // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

  private slots:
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
    QTest::newRow("Image1") << u"Image1"_qs << QRect(8, 5, 90, 80);
    QTest::newRow("Label4") << u"Label4"_qs << QRect(3, 88, 337, 41);
    QTest::newRow("lblDisclaimer") << u"lblDisclaimer"_qs << QRect(3, 200, 244, 53);
    QTest::newRow("Command1") << u"Command1"_qs << QRect(256, 208, 73, 25);
    QTest::newRow("Line1") << u"Line1"_qs << QRect(0, 192, 368, 1);
}

void TestAboutBox::layout() {
    QFETCH(QString, name);
    AboutBox box;
    QCOMPARE(box.size(), QSize(338, 252));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* control = box.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QTEST(control->geometry(), "place");
}

void TestAboutBox::content() {
    AboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), u"バージョン情報"_qs);
    QCOMPARE(label(&box, "Label2")->text(), u"バージョン　1.0.0"_qs);
    QCOMPARE(label(&box, "Label3")->text(), u"ｱﾌﾟﾘｹｰｼｮﾝの説明"_qs);
    QCOMPARE(label(&box, "Label6")->text(), Author::name());
    QVERIFY(!Author::email().isEmpty());
    QCOMPARE(label(&box, "Label8")->text(), QString(Author::email()).replace(u'@', u'＠'));
    QVERIFY(!label(&box, "Label8")->text().contains(u'@'));
    QCOMPARE(label(&box, "Label10")->text(), Author::homePage());
    QCOMPARE(label(&box, "lblDisclaimer")->toolTip(), u"よく読んでください。"_qs);
    QVERIFY(label(&box, "lblDisclaimer")->wordWrap());
    QVERIFY(label(&box, "Label4")->wordWrap());

    // The auto-sized labels stand where the layout puts them and show their whole text.
    QCOMPARE(label(&box, "Label1")->pos(), QPoint(104, 8));
    QCOMPARE(label(&box, "Label8")->pos(), QPoint(128, 145));
    for (const char* name : {"Label1", "Label2", "Label6", "Label8", "Label10"}) {
        QLabel* l = label(&box, name);
        QVERIFY2(l->width() >= l->sizeHint().width(), name);
    }
    QCOMPARE(label(&box, "Label1")->font().pointSizeF(), 21.75);
    QVERIFY(label(&box, "Label1")->font().bold());
    QCOMPARE(label(&box, "Label8")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(label(&box, "Label10")->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    auto* image = box.findChild<QLabel*>(u"Image1"_qs);
    QCOMPARE(image->pixmap().size(), QSize(90, 80));
}

void TestAboutBox::opensAfreshAndClosesEveryWay_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("how");
    QTest::newRow("host, OK") << Kind::Host << u"ok"_qs;
    QTest::newRow("host, close box") << Kind::Host << u"close"_qs;
    QTest::newRow("participant, OK") << Kind::Participant << u"ok"_qs;
    QTest::newRow("participant, Esc") << Kind::Participant << u"escape"_qs;
}

// Each opening is a new box with the same content, modal and owned by no window; whichever way
// it closes, nothing of it stays.
void TestAboutBox::opensAfreshAndClosesEveryWay() {
    QFETCH(Kind, kind);
    QFETCH(QString, how);
    ScriptedDialogs dialogs;
    std::shared_ptr<ChatWindow> window = showChatWindow(kind, dialogs);

    const Seen first = openAndClose(*window, how);
    QVERIFY(first.modal);
    QCOMPARE(first.parent, nullptr);
    QCOMPARE(first.title, u"バージョン情報"_qs);
    QVERIFY(first.box.isNull());
    const Seen second = openAndClose(*window, how);
    QVERIFY(second.box.isNull());
    QCOMPARE(second.texts, first.texts);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(dialogs.informs.isEmpty());
}

// The box waits in its own event loop, in which the window's timers and sockets go on.
void TestAboutBox::socketEventsGoOnWhileItIsOpen() {
    bool ranMeanwhile = false;
    ModalDriver::when("kamiro::AboutBox", [&](QWidget* box) {
        QTimer::singleShot(20, box, [&, box] {
            ranMeanwhile = true;
            box->close();
        });
    });
    AboutBox::showAbout();
    QVERIFY(ranMeanwhile);
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
