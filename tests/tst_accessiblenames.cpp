// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "aboutbox.h"
#include "author.h"
#include "chatwindows.h"
#include "connectdialog.h"
#include "controlnames.h"
#include "helpwindow.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "namedchild.h"
#include "participantwindow.h"
#include "scripteddialogs.h"
#include "startserverdialog.h"
#include "startupchooser.h"

using namespace kamiro;
using kamiro::test::namedChild;
using kamiro::test::ScriptedDialogs;
namespace aboutNames = kamiro::controlNames::aboutBox;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace chooserNames = kamiro::controlNames::startupChooser;
namespace connectNames = kamiro::controlNames::connectDialog;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace participantNames = kamiro::controlNames::participantWindow;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// Builds the program's windows and reads their widgets back through QAccessible, checking the
// name, description, role and label relation a screen reader would be given. A data row names a
// window by a short word, which ShownWindow turns into a live, shown window; namedChild finds the
// control in it, and spokenName, spokenDescription or labels asks its accessible interface. The
// tests that set names or values make the chat window directly, because they need the setters of
// its concrete class. The Japanese texts are installed once before the first row, since the
// expected strings are Japanese literals.
const QString kManual = QString::fromUtf8(KAMIRO_MANUAL);

// Asks the interface an assistive client would use, so the answer includes what Qt derives from a
// buddy or from the widget's own text, not just accessibleName(). The widget must not be null: the
// interface is used without a check.
QString spokenName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Qt falls back to the tooltip when no accessible description is set, so an empty result means
// that neither has text.
QString spokenDescription(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// A control a screen reader must name: keyboard-reachable, a value box, or a picture.
bool needsName(QWidget* widget) {
    // The role is asked because a label that shows a picture takes no focus and would otherwise
    // pass as plain text.
    if (widget->focusPolicy() != Qt::NoFocus ||
        QAccessible::queryAccessibleInterface(widget)->role() == QAccessible::Graphic) {
        return true;
    }
    // A frame marks a label as a value box. A frameless label is a caption whose own text is its
    // name, so it is left out.
    auto* label = qobject_cast<QLabel*>(widget);
    return label != nullptr && label->frameShape() != QFrame::NoFrame;
}

// Controls with no name, or a bare number.
QStringList unnamed(QWidget* window) {
    // Matches "7" or " 12 " but not "7番の参加者", where words follow the number.
    static const QRegularExpression bareNumber(QStringLiteral("^\\s*\\d+\\s*$"));
    QStringList faults;
    // The search goes through all depths below the window but does not include the window itself.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the widget would show once the window does, so controls
        // hidden on purpose are skipped whatever the state of the screen.
        if (!widget->isVisibleTo(window) || !needsName(widget)) {
            continue;
        }
        const QString name = spokenName(widget);
        // The class name is added because a widget may have no object name, and the message must
        // still tell which one is meant.
        const QString who =
            QStringLiteral("%1 (%2)").arg(widget->objectName(), widget->metaObject()->className());
        if (name.trimmed().isEmpty()) {
            faults << who + QStringLiteral(" has no name");
        } else if (bareNumber.match(name).hasMatch()) {
            faults << who + QStringLiteral(" is named by a bare number: ") + name;
        }
    }
    return faults;
}

// The window a test row names, shown.
struct ShownWindow {
    // Fills either holder or own, depending on how the window is made, and leaves window pointing
    // at the one to test. Rows pass the word straight from their first column, so a new window
    // needs a branch here before a row can use it.
    explicit ShownWindow(const QString& name) {
        if (name == u"host" || name == u"participant") {
            holder = test::showChatWindow(
                name == u"host" ? test::Kind::Host : test::Kind::Participant, dialogs);
            window = holder.get();
        } else if (name == u"chooser") {
            own = std::make_unique<StartupChooser>(dialogs);
        } else if (name == u"start dialog") {
            // The callback does no work and returns false, so a row cannot start a server.
            own = std::make_unique<StartServerDialog>(
                [](const QString&, const QString&) { return false; }, nullptr);
        } else if (name == u"connect dialog") {
            own = std::make_unique<ConnectDialog>(
                [](const QString&, const QString&, const QString&) { return false; },
                [](const QString&) {}, nullptr);
        } else if (name == u"about box") {
            own = std::make_unique<AboutBox>();
        } else {
            // Any word not matched above, "help" in the rows, ends here. The plain widget is what
            // showHelp() is given, and the window under test is the one it returns, so window is
            // set here and own is not tested.
            own = std::make_unique<QWidget>();
            window = HelpWindow::showHelp(own.get(), kManual);
        }
        // Still null for the branches that filled own alone.
        if (window == nullptr) {
            window = own.get();
        }
        window->show();
    }

    // Declared first so that it is destroyed last: the windows below were given it when they were
    // made.
    ScriptedDialogs dialogs;
    std::shared_ptr<QWidget> holder;
    std::unique_ptr<QWidget> own;
    // Borrowed, not owned. It is valid as long as this struct lives, so a test must keep the
    // struct for as long as it uses the window.
    QWidget* window = nullptr;
};

// The widgets labelling the control on the accessibility bus.
QList<QObject*> labels(QWidget* widget) {
    // Qt gives pairs of an interface and its relation to this widget; with the Label filter, each
    // interface is one that labels it. The objects are returned so that callers can compare them
    // with widgets by address.
    QList<QObject*> found;
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label)) {
        found << other->object();
    }
    return found;
}

}  // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row, so the two must be renamed together.
class TestAccessibleNames : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void placeButtonsNameWhoseTheyAre_data();
    void placeButtonsNameWhoseTheyAre();
    void valuesAndFieldsAreLabelledByTheirCaptions_data();
    void valuesAndFieldsAreLabelledByTheirCaptions();
    void valueBoxesTellTheirValue();
    void controlsAreWhatTheyDo_data();
    void controlsAreWhatTheyDo();
    void contactFrameOffersItsNotice();
};

// The columns are the word for ShownWindow, the object name to look up and the exact name
// expected. A window needs at least one row here to have all its controls checked, since the test
// examines the whole window for each row.
void TestAccessibleNames::everyControlIsNamed_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    auto row = [](const char* window, const QString& object, const QString& name) {
        QTest::addRow("%s %s", window, qPrintable(object)) << window << object << name;
    };
    // These names are the same in both chat windows. Place 50 stands beside place 1 in the rows
    // below to show that the number is counted through to a high place.
    for (const char* window : {"host", "participant"}) {
        row(window, chatNames::log, u"チャットのログ"_qs);
        row(window, chatNames::inputBox, u"入力ボックス"_qs);
        row(window, chatNames::tickerFrame, u"連絡先"_qs);
        row(window, chatNames::placeNameBox(50), u"50番の参加者の名前"_qs);
    }
    // The host's button disconnects the one in the place, and its name says so. The participant's
    // marker has the same object name but does nothing, so its name ends at the person.
    row("host", chatNames::placeButton(1), u"1番の参加者を切断"_qs);
    row("host", chatNames::placeButton(50), u"50番の参加者を切断"_qs);
    row("participant", chatNames::placeButton(1), u"1番の参加者"_qs);
    row("chooser", chooserNames::serverOption, u"Server（主催者として始める）"_qs);
    row("chooser", chooserNames::clientOption, u"Client（参加者として始める）"_qs);
    row("chooser", chooserNames::okButton, u"OK"_qs);
    row("chooser", chooserNames::quitButton, u"終了"_qs);
    row("chooser", chooserNames::helpButton, u"ヘルプ"_qs);
    row("start dialog", startNames::handleBox, u"ハンドルネーム"_qs);
    row("start dialog", startNames::portBox, u"ポート番号"_qs);
    row("start dialog", startNames::cancelButton, u"キャンセル"_qs);
    row("connect dialog", connectNames::handleBox, u"ハンドルネーム"_qs);
    row("connect dialog", connectNames::addressBox, u"IPアドレス"_qs);
    row("connect dialog", connectNames::portBox, u"ポート番号"_qs);
    row("connect dialog", connectNames::okButton, u"OK"_qs);
    row("connect dialog", connectNames::hostList, u"見つかったホスト"_qs);
    row("about box", aboutNames::okButton, u"OK"_qs);
    row("about box", aboutNames::picture, u"KAMIROの絵"_qs);
    row("help", "helpContents", u"ヘルプの目次"_qs);
    row("help", "helpBrowser", u"ヘルプのページ"_qs);
}

// Every control named, the named ones as given.
void TestAccessibleNames::everyControlIsNamed() {
    QFETCH(QString, window);
    QFETCH(QString, objectName);
    QFETCH(QString, name);

    ShownWindow shown(window);
    QVERIFY(QTest::qWaitForWindowExposed(shown.window));

    // The whole window is checked before the row's own control. Faults are gathered and joined, so
    // one failure lists every nameless control instead of the first.
    const QStringList faults = unnamed(shown.window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(spokenName(namedChild<QWidget>(*shown.window, objectName)), name);
}

// The rows come from a shared helper, from which the test fetches a test::Kind column called kind.
void TestAccessibleNames::placeButtonsNameWhoseTheyAre_data() {
    test::bothWindows();
}

// The name follows the slot's holder: set on join, changed with the name, gone on leave.
void TestAccessibleNames::placeButtonsNameWhoseTheyAre() {
    QFETCH(test::Kind, kind);
    ScriptedDialogs dialogs;
    const bool host = kind == test::Kind::Host;
    std::shared_ptr<ChatWindow> window;
    // setPlaceName() is called on the concrete window type, which the shared ChatWindow pointer
    // does not give. Each lambda holds its own shared pointer, so the window lives as long as
    // either is kept.
    std::function<void(int, const QString&)> setName;
    if (host) {
        auto hostWindow = test::hostWindow(dialogs);
        setName = [hostWindow](int n, const QString& name) { hostWindow->setPlaceName(n, name); };
        window = hostWindow;
    } else {
        auto participantWindow = test::participantWindow(dialogs);
        setName = [participantWindow](int n, const QString& name) {
            participantWindow->setPlaceName(n, name);
        };
        window = participantWindow;
    }
    auto* button = namedChild<QPushButton>(*window, chatNames::placeButton(7));
    auto* box = namedChild<QLabel>(*window, chatNames::placeNameBox(7));
    // The ending that differs: the host expects "7番の参加者（たなか）を切断", the participant the same without
    // "を切断".
    const QString does = host ? u"を切断"_qs : QString();

    setName(7, u"たなか"_qs);
    QCOMPARE(spokenName(button), u"7番の参加者（たなか）"_qs + does);
    // The box's name is fixed, "7番の参加者の名前" by the pattern of the first table, so the holder is
    // told in its description.
    QCOMPARE(spokenDescription(box), u"たなか"_qs);
    setName(7, u"すずき"_qs);
    QCOMPARE(spokenName(button), u"7番の参加者（すずき）"_qs + does);
    // An empty name is how a place is vacated: the brackets go with it, and no "（）" may remain.
    setName(7, QString());
    QCOMPARE(spokenName(button), u"7番の参加者"_qs + does);
    QCOMPARE(spokenDescription(box), QString());
    // A name only a hostile peer sends is said as shown: cut short.
    setName(7, QString(100000, u'x'));
    // The bound leaves room for the fixed words around the shortened name without tying the test
    // to the exact length.
    QVERIFY(spokenName(button).size() < 100);
    // The neighbouring place must be untouched by all the changes to place 7.
    QCOMPARE(spokenName(namedChild<QPushButton>(*window, chatNames::placeButton(8))),
             u"8番の参加者"_qs + does);
}

void TestAccessibleNames::valuesAndFieldsAreLabelledByTheirCaptions_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    auto row = [](const char* window, const QString& object, const QString& caption) {
        QTest::addRow("%s %s", window, qPrintable(object)) << window << object << caption;
    };
    for (const char* window : {"host", "participant"}) {
        row(window, chatNames::ownNameLabel, u"貴方の名前"_qs);
        row(window, chatNames::addressLabel, u"貴方のIPアドレス"_qs);
        row(window, chatNames::statusLabel, u"接続状態"_qs);
        row(window, chatNames::tickerFrame, u"連絡先"_qs);
        // The caption is longer than the control's name: it adds the hint about Enter, while the
        // first table expects just "入力ボックス". Here the label's text is compared, not the name.
        row(window, chatNames::inputBox, u"入力ボックス（Enterで送信します）"_qs);
    }
    row("host", hostNames::memberCountLabel, u"参加者人数"_qs);
    row("participant", participantNames::hostNameLabel, u"主催者の名前"_qs);
    row("start dialog", startNames::handleBox, u"ハンドルネーム"_qs);
    row("start dialog", startNames::portBox, u"ポート番号"_qs);
    row("connect dialog", connectNames::handleBox, u"ハンドルネーム"_qs);
    row("connect dialog", connectNames::addressBox, u"IPアドレス"_qs);
    row("connect dialog", connectNames::portBox, u"ポート番号"_qs);
}

// A screen reader says a caption once, then the value: the caption labels the box, whose name does
// not repeat it.
void TestAccessibleNames::valuesAndFieldsAreLabelledByTheirCaptions() {
    QFETCH(QString, window);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    ShownWindow shown(window);
    auto* control = namedChild<QWidget>(*shown.window, objectName);

    const QList<QObject*> by = labels(control);
    // Exactly one label: none would leave the value without its caption, and two would have it
    // said twice.
    QCOMPARE(by.size(), 1);
    auto* label = qobject_cast<QLabel*>(by.first());
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), caption);
    // Qt derives the label relation from the buddy, so this checks the same link from the
    // caption's side.
    QCOMPARE(label->buddy(), control);
    // The caption labels nothing else.
    for (QWidget* other : shown.window->findChildren<QWidget*>()) {
        // The control itself is excepted, and any other widget labelled by this caption fails with
        // its object name.
        QVERIFY2(other == control || !labels(other).contains(label),
                 qPrintable(other->objectName()));
    }
}

// A value box is named by what it shows, not repeated in the description; an empty one takes its
// caption, so it is never nameless.
void TestAccessibleNames::valueBoxesTellTheirValue() {
    ScriptedDialogs dialogs;
    auto window = test::hostWindow(dialogs);
    // Read before any status is set, so this is the empty case, where the caption stands in for
    // the value.
    QCOMPARE(spokenName(namedChild<QLabel>(*window, chatNames::statusLabel)), u"接続状態"_qs);
    window->setStatus(u"ポート5000を監視中..."_qs);
    window->setOwnName(u"先生"_qs);
    window->setMemberCount(u"3"_qs);
    // The count given to setMemberCount() is looked up under roleValueLabel. The description must
    // stay empty for all three, or the value would be heard twice.
    for (auto [object, value] : {std::pair{chatNames::statusLabel, u"ポート5000を監視中..."_qs},
                                 std::pair{chatNames::ownNameLabel, u"先生"_qs},
                                 std::pair{chatNames::roleValueLabel, u"3"_qs}}) {
        auto* box = namedChild<QLabel>(*window, QLatin1String(object));
        QCOMPARE(box->text(), value);
        QCOMPARE(spokenName(box), value);
        QCOMPARE(spokenDescription(box), QString());
    }
    // The address depends on the machine, so no fixed text can be expected: it must be non-empty
    // and be its own name.
    auto* address = namedChild<QLabel>(*window, chatNames::addressLabel);
    QVERIFY(!address->text().isEmpty());
    QCOMPARE(spokenName(address), address->text());
}

// The acts column says whether the control must both offer an action and take focus.
void TestAccessibleNames::controlsAreWhatTheyDo_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("acts");
    // The role goes in as an int so that the column has a type Qt Test can store and print on a
    // mismatch.
    auto row = [](const char* window, const QString& object, QAccessible::Role role, bool acts) {
        QTest::addRow("%s %s", window, qPrintable(object)) << window << object << int(role) << acts;
    };
    row("host", chatNames::placeButton(1), QAccessible::PushButton, true);
    // A participant's markers do nothing: names in their places.
    row("participant", chatNames::placeButton(1), QAccessible::StaticText, false);
    row("participant", chatNames::placeButton(50), QAccessible::StaticText, false);
    // The chooser is a window of its own.
    row("chooser", chooserNames::window, QAccessible::Window, false);
    row("chooser", chooserNames::serverOption, QAccessible::RadioButton, true);
    row("chooser", chooserNames::clientOption, QAccessible::RadioButton, true);
}

// Each role fits what the control does; only acting controls have an action and take focus.
void TestAccessibleNames::controlsAreWhatTheyDo() {
    QFETCH(QString, window);
    QFETCH(QString, objectName);
    QFETCH(int, role);
    QFETCH(bool, acts);
    ShownWindow shown(window);
    // A row may name the window itself, as the chooser's does, so that is compared before looking
    // for a control inside it.
    QWidget* control = shown.window->objectName() == objectName
                           ? shown.window
                           : namedChild<QWidget>(*shown.window, objectName);
    // Qt lists no actions for a disabled widget, so a control that starts disabled would look as
    // if it did nothing.
    control->setEnabled(true);
    QAccessibleInterface* on = QAccessible::queryAccessibleInterface(control);
    QCOMPARE(int(on->role()), role);
    // For a window the role alone is compared; its acts value is not used.
    if (on->role() != QAccessible::Window) {
        // All three must hold for acts to be true: an action interface, at least one action in it,
        // and a way to focus it. The interface is tested first because it may be null.
        QCOMPARE(on->actionInterface() != nullptr &&
                     !on->actionInterface()->actionNames().isEmpty() &&
                     control->focusPolicy() != Qt::NoFocus,
                 acts);
    }
    // An option says only its own name. The frame is said once, as focus enters it, and labels
    // none.
    QVERIFY(labels(control).isEmpty());
}

// The notice is the description of the frame and the name of the strip in it, so the two texts
// must be changed together.
void TestAccessibleNames::contactFrameOffersItsNotice() {
    ScriptedDialogs dialogs;
    auto window = test::participantWindow(dialogs);
    const QString notice = spokenDescription(namedChild<QWidget>(*window, chatNames::tickerFrame));
    QVERIFY2(notice.contains(u"メールアドレス"), qPrintable(notice));
    QVERIFY2(notice.contains(u"HPアドレス"), qPrintable(notice));
    // The build's own addresses, each a whole word of the notice.
    const QStringList words = notice.split(QRegularExpression(QStringLiteral("[\\s、]+")));
    // The text was split at white space and at "、", so an address run together with other
    // characters is not found.
    QVERIFY2(words.contains(Author::email()), qPrintable(notice));
    QVERIFY2(words.contains(Author::homePage()), qPrintable(notice));
    QCOMPARE(spokenName(namedChild<QWidget>(*window, chatNames::tickerStrip)), notice);
}

// Makes the QApplication that the widgets and their accessible interfaces need.
QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
