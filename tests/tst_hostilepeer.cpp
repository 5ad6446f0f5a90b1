// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "chatwindows.h"
#include "controlnames.h"
#include "hostfixture.h"
#include "hostwindow.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "participantwindow.h"
#include "qtdialogs.h"
#include "scripteddialogs.h"

using namespace kamiro;
using kamiro::test::HostFixture;
using kamiro::test::Kind;
using kamiro::test::ModalDriver;
using kamiro::test::ScriptedDialogs;

namespace {

// Shows a peer's text in a chat window's box, as the window's logic does.
using Show = std::function<void(ChatWindow&, const QString&)>;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace participantNames = kamiro::controlNames::participantWindow;

void status(ChatWindow& w, const QString& text) {
    w.setStatus(text);
}

// A local picture far taller than any box: a box showing text as markup reads it in and grows to
// hold it.
class Picture {
  public:
    Picture() {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path());
    }
    QString path() const { return dir_.filePath(QStringLiteral("picture.png")); }
    QString markup() const { return QStringLiteral("<img src=\"%1\">").arg(path()); }

  private:
    QTemporaryDir dir_;
};

}  // namespace

Q_DECLARE_METATYPE(Show)

// What a peer can put into the other window through its names and texts.
class TestHostilePeer : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void boxesShowAPeersMarkupAsText_data();
    void boxesShowAPeersMarkupAsText();
    void questionShowsAPeersMarkupAsText();
    void aHugeNameShowsByItsBeginning_data();
    void aHugeNameShowsByItsBeginning();
    void textsThatNameAHugeNameKeepTheirEnd();

  private:
    Picture picture_;
};

void TestHostilePeer::boxesShowAPeersMarkupAsText_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Show>("show");
    QTest::addColumn<QString>("box");
    auto slotName = [](ChatWindow& w, const QString& text) {
        static_cast<HostWindow&>(w).setPlaceName(7, text);
    };
    auto placeName = [](ChatWindow& w, const QString& text) {
        static_cast<ParticipantWindow&>(w).setPlaceName(7, text);
    };
    auto hostName = [](ChatWindow& w, const QString& text) {
        static_cast<ParticipantWindow&>(w).setHostName(text);
    };
    // A joined name, and the status telling of its leave.
    QTest::newRow("host: slot name") << Kind::Host << Show(slotName) << chatNames::placeNameBox(7);
    QTest::newRow("host: status") << Kind::Host << Show(status) << QString(chatNames::statusLabel);
    QTest::newRow("participant: place name")
        << Kind::Participant << Show(placeName) << chatNames::placeNameBox(7);
    QTest::newRow("participant: host name")
        << Kind::Participant << Show(hostName) << QString(participantNames::hostNameLabel);
    QTest::newRow("participant: status")
        << Kind::Participant << Show(status) << QString(chatNames::statusLabel);
}

// A name is shown as the characters that came: markup in it neither formats the box nor makes it
// read a local file.
void TestHostilePeer::boxesShowAPeersMarkupAsText() {
    QFETCH(Kind, kind);
    QFETCH(Show, show);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    const auto window = kamiro::test::showChatWindow(kind, dialogs);
    auto* label = window->findChild<QLabel*>(box);
    QVERIFY(label != nullptr);

    show(*window, picture_.markup() + QStringLiteral("が切断しました"));
    QVERIFY2(label->sizeHint().height() < 100,
             qPrintable(QString::number(label->sizeHint().height())));

    const QString bold = QStringLiteral("<b>x</b>");
    show(*window, bold);
    QCOMPARE(label->text(), bold);
    QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(bold));
}

// The question before a participant is disconnected names it.
void TestHostilePeer::questionShowsAPeersMarkupAsText() {
    QWidget owner;
    owner.show();
    int height = 0;
    ModalDriver::when("QMessageBox", [&](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        height = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->sizeHint().height();
        box->button(QMessageBox::No)->click();
    });
    QtDialogs dialogs;
    dialogs.ask(&owner, picture_.markup() + QStringLiteral("切断しますか?"), u"KAMIRO Server "_qs);
    QVERIFY2(height > 0 && height < 100, qPrintable(QString::number(height)));
}

// Far longer than any box shows; laying out all of it would stall the window noticeably at every
// name.
const QString kHugeName = QString(10000, u'W');

void TestHostilePeer::aHugeNameShowsByItsBeginning_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Show>("show");
    QTest::addColumn<QString>("box");
    auto slotName = [](ChatWindow& w, const QString& text) {
        static_cast<HostWindow&>(w).setPlaceName(7, text);
    };
    auto placeName = [](ChatWindow& w, const QString& text) {
        static_cast<ParticipantWindow&>(w).setPlaceName(7, text);
    };
    auto hostName = [](ChatWindow& w, const QString& text) {
        static_cast<ParticipantWindow&>(w).setHostName(text);
    };
    QTest::newRow("host: slot name") << Kind::Host << Show(slotName) << chatNames::placeNameBox(7);
    QTest::newRow("participant: place name")
        << Kind::Participant << Show(placeName) << chatNames::placeNameBox(7);
    QTest::newRow("participant: host name")
        << Kind::Participant << Show(hostName) << QString(participantNames::hostNameLabel);
}

void TestHostilePeer::aHugeNameShowsByItsBeginning() {
    QFETCH(Kind, kind);
    QFETCH(Show, show);
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    const auto window = kamiro::test::showChatWindow(kind, dialogs);
    auto* label = window->findChild<QLabel*>(box);
    QVERIFY(label != nullptr);

    show(*window, kHugeName);
    QVERIFY2(label->text().size() < 100, qPrintable(QString::number(label->text().size())));
    QVERIFY(label->text().startsWith(kHugeName.left(label->text().size() - 1)));

    // A name of a human length is shown whole.
    const QString ordinary = QStringLiteral("山田太郎abcd");
    show(*window, ordinary);
    QCOMPARE(label->text(), ordinary);
}

// The question, the host's status after it and the leave status keep their text after the name;
// newcomers still get the name as it came.
void TestHostilePeer::textsThatNameAHugeNameKeepTheirEnd() {
    HostFixture f;
    f.start();
    const int slot = f.joinNew(kHugeName);
    f.view.answer = false;
    f.session.slotButtonClicked(slot);
    f.view.answer = true;
    f.session.slotButtonClicked(slot);
    const QString disconnected = f.view.status;
    const int again = f.joinNew(kHugeName);
    f.forget();
    const int newcomer = f.joinNew(u"b"_qs);
    QVERIFY(f.take(newcomer).contains(u"1000:"_qs + kHugeName));
    f.leave(again);
    const QString left = f.view.status;

    QCOMPARE(f.view.questions.size(), 2);
    const QString question = f.view.questions.first();
    for (const QString& text : {question, disconnected, left}) {
        QVERIFY2(text.size() < 150, qPrintable(QString::number(text.size())));
        QVERIFY2(text.contains(kHugeName.left(20)), qPrintable(text));
    }
    QVERIFY(question.endsWith(u"切断しますか?"_qs));
    QVERIFY(disconnected.endsWith(u"を切断しました"_qs));
    QVERIFY(left.endsWith(u"が切断しました"_qs));
}

QTEST_MAIN(TestHostilePeer)
#include "tst_hostilepeer.moc"
