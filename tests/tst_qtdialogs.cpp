// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "faces.h"
#include "japaneseui.h"
#include "modaldriver.h"
#include "qtdialogs.h"

using namespace kamiro;
using kamiro::test::ModalDriver;

namespace {

// Sorted, so that a comparison does not depend on the button order, which differs between platform
// styles.
QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons()) {
        texts << button->text();
    }
    texts.sort();
    return texts;
}

}  // namespace

// The dialogs block until they are closed, so each test first registers a handler that reads the
// open dialog and closes it, then makes the call. What was read is stored in locals and compared
// afterwards, because a failing QCOMPARE inside the handler would leave only the handler.
class TestQtDialogs : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void fontNamesMapToInstalledFonts_data();
    void fontNamesMapToInstalledFonts();
    void informHasOkOnlyAndNoIcon();
    void askHasYesAndNoInJapaneseAndTheQuestionIcon_data();
    void askHasYesAndNoInJapaneseAndTheQuestionIcon();
    void saveChooserOffersTheSuffixForANameWithoutOne();
    void cancelledSaveChooserGivesNoName();
    void cancelledFontChooserGivesNothing();

  private:
    QTemporaryDir dir_;
    QtDialogs dialogs_;
    // A widget as a member needs the application to exist already. QTEST_MAIN creates it before
    // the test object.
    QWidget owner_;
};

void TestQtDialogs::initTestCase() {
    // The Japanese button texts expected below depend on this.
    JapaneseUi::install(*qApp);
    owner_.show();
}

void TestQtDialogs::fontNamesMapToInstalledFonts_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("got");
    // These rows hold only where the two IPA fonts can be found; on a machine without them the
    // test fails.
    QTest::newRow("gothic") << QString::fromUtf8(faces::kGothic) << u"IPAPGothic"_qs;
    QTest::newRow("kaisho") << QString::fromUtf8(faces::kKaisho) << u"IPAMincho"_qs;
}

void TestQtDialogs::fontNamesMapToInstalledFonts() {
    QFETCH(QString, asked);
    QFETCH(QString, got);
    // QFont::family would just repeat the name asked for. QFontInfo reports the family that was
    // really matched.
    QCOMPARE(QFontInfo(QFont(asked, 12)).family(), got);
}

void TestQtDialogs::informHasOkOnlyAndNoIcon() {
    QString title;
    QStringList texts;
    // Starts with a value the test does not expect, so that NoIcon can only have been read from
    // the box. The ask test does the same the other way round.
    QMessageBox::Icon icon = QMessageBox::Critical;
    ModalDriver::when("QMessageBox", [&](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        title = box->windowTitle();
        texts = buttonTexts(box);
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    dialogs_.inform(&owner_, QStringLiteral("本文"), QStringLiteral("KAMIRO"));
    QCOMPARE(title, u"KAMIRO"_qs);
    QCOMPARE(texts, QStringList{u"OK"_qs});
    QCOMPARE(icon, QMessageBox::NoIcon);
}

void TestQtDialogs::askHasYesAndNoInJapaneseAndTheQuestionIcon_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestQtDialogs::askHasYesAndNoInJapaneseAndTheQuestionIcon() {
    QFETCH(bool, yes);
    QString title;
    QString text;
    QStringList texts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalDriver::when("QMessageBox", [&](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            // Removes the mark for the shortcut key, which is not part of the visible text.
            texts << button->text().remove(u'&');
        }
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    // The title ends in a blank, and the comparison below checks that it is kept.
    QCOMPARE(
        dialogs_.ask(&owner_, QStringLiteral("終了しますか?"), QStringLiteral("KAMIRO Server ")),
        yes);
    QCOMPARE(title, u"KAMIRO Server "_qs);
    QCOMPARE(text, u"終了しますか?"_qs);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(texts.size(), 2);
    // filter looks for texts that contain the word, so a shortcut letter after it does no harm.
    // With two buttons in all, one match for each word leaves no room for a third.
    QVERIFY2(texts.filter(u"はい"_qs).size() == 1, qPrintable(texts.join(u',')));
    QVERIFY2(texts.filter(u"いいえ"_qs).size() == 1, qPrintable(texts.join(u',')));
}

void TestQtDialogs::saveChooserOffersTheSuffixForANameWithoutOne() {
    QString title;
    QStringList filters;
    QString suffix;
    ModalDriver::when("QFileDialog", [&](QWidget* widget) {
        auto* chooser = static_cast<QFileDialog*>(widget);
        title = chooser->windowTitle();
        filters = chooser->nameFilters();
        suffix = chooser->defaultSuffix();
        chooser->setDirectory(dir_.path());
        // fileNameEdit is the object name inside Qt's own file dialog. A native dialog would have
        // no such child, and the lookup would give null.
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(u"mylog"_qs);
        // accept is protected in QFileDialog, but it is a slot and can be invoked by name.
        QMetaObject::invokeMethod(chooser, "accept");
    });
    const QString path = dialogs_.saveFileName(&owner_, QStringLiteral("ログの保存"),
                                               QStringLiteral("テキストファイル(*txt)"), u"txt"_qs);
    QCOMPARE(title, u"ログの保存"_qs);
    QCOMPARE(filters, QStringList{u"テキストファイル(*txt)"_qs});
    QCOMPARE(suffix, u"txt"_qs);
    // mylog was typed without an ending, so .txt must have been added from the default suffix.
    QCOMPARE(path, dir_.filePath(u"mylog.txt"_qs));
}

void TestQtDialogs::cancelledSaveChooserGivesNoName() {
    ModalDriver::when("QFileDialog",
                      [](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
    // QCOMPARE treats a null and an empty string as equal, so this accepts either for no name.
    QCOMPARE(dialogs_.saveFileName(&owner_, u"t"_qs, u"f(*txt)"_qs, u"txt"_qs), QString());
}

void TestQtDialogs::cancelledFontChooserGivesNothing() {
    ModalDriver::when("QFontDialog",
                      [](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
    // Cancelling must be told apart from choosing the font passed in, so the result is empty and
    // not that font.
    QCOMPARE(dialogs_.chooseFont(&owner_, QFont()), std::nullopt);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
