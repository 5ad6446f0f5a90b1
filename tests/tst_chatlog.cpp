// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <functional>

#include "chatlog.h"
#include "eventyield.h"
#include "layoutpruner.h"
#include "scripteddialogs.h"

using namespace kamiro;
using kamiro::test::ScriptedDialogs;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Counts a widget's paints, and separately those with updates on: with updates off it still gets
// the window system's paints, but none of its own.
struct PaintCounter : QObject {
    int paints = 0;
    int paintsWhileUpdating = 0;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const auto* widget = qobject_cast<QWidget*>(object);
            paintsWhileUpdating += widget != nullptr && widget->updatesEnabled() ? 1 : 0;
        }
        return false;
    }
};

// A log in a shown window, as the chat windows hold it. Focus sits in an input box below; the view
// gets it only from a test (taking focus takes in waiting lines).
struct Fixture {
    ScriptedDialogs dialogs;
    QWidget window;
    ChatLog log{dialogs, &window};
    QLineEdit input{&window};
    Fixture() {
        log.view()->setGeometry(0, 0, 300, 200);
        input.setGeometry(0, 200, 300, 24);
        window.resize(300, 224);
        input.setFocus();
        window.show();
    }
    // Found without the log, whose view() would take in waiting lines.
    QPlainTextEdit* view() const { return window.findChild<QPlainTextEdit*>(); }
};

}  // namespace

class TestChatLog : public QObject {
    Q_OBJECT

  private slots:
    void startsEmptyDisabledAndUnwrapped();
    void append_data();
    void append();
    void appendMovesTheCaretToTheEndAndDropsSelection();
    void theFrameEndPutsTheLinesIntoTheView();
    void aFloodOfLinesIsPaintedOnceAFrameAndEndsInSight();
    void clearWhileLinesAreHeldLeavesAnEmptyView();
    void userEditsStayInTheTranscript();
    void clearEmptiesTheTranscript();
    void saveWritesTheRecordChosenInTheSaveChooser();
    void cancelledSaveWritesNothing();
    void failedSaveTellsTheUserAndKeepsTheOldFile();
    void fontTakesItalicBoldAndSizeButNotTheFace();
    void cancelledFontChooserAppliesTheValuesItHolds();
    void aFloodGoesInInBoundedBatches();
    void aReadBeforeTheFrameEndsSeesEveryLineInOrder_data();
    void aReadBeforeTheFrameEndsSeesEveryLineInOrder();
    void commandsInTheMiddleOfAFrame_data();
    void commandsInTheMiddleOfAFrame();
    void theUserWorksOnEveryLineThatCame_data();
    void theUserWorksOnEveryLineThatCame();
    void aCaretTheUserMovedComesBackForTheNextLines_data();
    void aCaretTheUserMovedComesBackForTheNextLines();
    void anInputMethodIsToldOfEveryLineThatCame_data();
    void anInputMethodIsToldOfEveryLineThatCame();
    void aLongLogReadsBackAfterItsLayoutsAreLetGo_data();
    void aLongLogReadsBackAfterItsLayoutsAreLetGo();
};

namespace {

QString numbered(int i) {
    return QStringLiteral("a>>line %1").arg(i);
}

// Lines from..to-1 in numbered()'s transcript form.
QString numberedTranscript(int from, int to) {
    QString text;
    for (int i = from; i < to; ++i) {
        text += numbered(i) + u"\r\n"_qs;
    }
    return text;
}

// The document in transcript form, read directly so nothing waiting is taken in (view() and
// transcript() would).
QString documentText(const QTextDocument& document) {
    return document.toRawText().replace(QChar::ParagraphSeparator, u"\r\n"_qs);
}

// Whether the band's rows hold dark pixels, as black text leaves.
bool inkIn(const QImage& picture, const QRect& band) {
    int dark = 0;
    for (int y = std::max(band.top(), 0); y <= std::min(band.bottom(), picture.height() - 1); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            dark += qGray(picture.pixel(x, y)) < 96 ? 1 : 0;
        }
    }
    return dark > 10;
}

using Read = std::function<QString(ChatLog&)>;

}  // namespace

void TestChatLog::startsEmptyDisabledAndUnwrapped() {
    Fixture f;
    QPlainTextEdit* view = f.log.view();
    QVERIFY(!view->isEnabled());
    QCOMPARE(f.log.transcript(), QString());
    QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    QVERIFY(!view->isReadOnly());
}

void TestChatLog::append_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("transcript");
    QTest::newRow("four characters") << QStringList{u"abcd"_qs} << u"abcd\r\n"_qs;
    QTest::newRow("empty line") << QStringList{QString()} << u"\r\n"_qs;
    QTest::newRow("two lines") << QStringList{u"a>>1"_qs, u"b>>2"_qs} << u"a>>1\r\nb>>2\r\n"_qs;
    QTest::newRow("japanese and quotes")
        << QStringList{u"太郎>>\"あ\""_qs} << u"太郎>>\"あ\"\r\n"_qs;
}

void TestChatLog::append() {
    QFETCH(QStringList, lines);
    QFETCH(QString, transcript);
    for (bool enabled : {false, true}) {
        Fixture f;
        f.log.setEnabled(enabled);  // a disabled view takes lines all the same
        for (const QString& line : lines) {
            f.log.appendLine(line);
        }
        QCOMPARE(f.log.transcript(), transcript);
        QVERIFY(f.log.view()->textCursor().atEnd());
    }
}

void TestChatLog::appendMovesTheCaretToTheEndAndDropsSelection() {
    Fixture f;
    f.log.setEnabled(true);
    for (int i = 0; i < 100; ++i) {
        f.log.appendLine(QStringLiteral("a>>line %1").arg(i));
    }
    QTextCursor cursor = f.log.view()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    f.log.view()->setTextCursor(cursor);
    QScrollBar* bar = f.log.view()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);

    f.log.appendLine(QStringLiteral("b>>newest"));

    QVERIFY(f.log.view()->textCursor().atEnd());
    QVERIFY(!f.log.view()->textCursor().hasSelection());
    // The newest line and the caret after it are in sight.
    QVERIFY(bar->value() > 0);
    QTextCursor newest(f.log.view()->document()->findBlockByNumber(100));
    QVERIFY(f.log.view()->viewport()->rect().contains(f.log.view()->cursorRect(newest)));
    QVERIFY(f.log.view()->viewport()->rect().contains(f.log.view()->cursorRect()));
}

// A frame's lines wait outside the document; at the frame's end they go in unread and the newest
// shows.
void TestChatLog::theFrameEndPutsTheLinesIntoTheView() {
    Fixture f;
    f.log.setEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QPlainTextEdit* view = f.view();
    const QTextDocument* document = view->document();
    for (int i = 0; i < 100; ++i) {
        f.log.appendLine(numbered(i));
    }
    QCOMPARE(document->blockCount(), 1);
    QVERIFY(!view->viewport()->updatesEnabled());

    QTRY_VERIFY(view->viewport()->updatesEnabled());
    QCOMPARE(documentText(*document), numberedTranscript(0, 100));
    QVERIFY(view->textCursor().atEnd());
    const QTextCursor newest(document->findBlockByNumber(99));
    QTRY_VERIFY(view->verticalScrollBar()->value() > 0 &&
                view->viewport()->rect().contains(view->cursorRect(newest)));
    QVERIFY(inkIn(view->viewport()->grab().toImage(), view->cursorRect(newest)));
}

// The program yields after each line. While lines keep coming they wait for the frame's end; the
// view is painted at most once a frame, but painted. Every line gets in once, in order.
void TestChatLog::aFloodOfLinesIsPaintedOnceAFrameAndEndsInSight() {
    Fixture f;
    f.log.setEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QPlainTextEdit* view = f.view();
    const QTextDocument* document = view->document();
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    PaintCounter scrollBar;
    view->verticalScrollBar()->installEventFilter(&scrollBar);
    EventYield yield;
    QElapsedTimer clock;
    clock.start();
    int lines = 0;
    int paintsAtLastLine = 0;
    int waited = 0;  // lines not yet in the document right after they were added
    while (clock.elapsed() < 300) {
        f.log.appendLine(numbered(lines++));
        paintsAtLastLine = counter.paintsWhileUpdating;
        // Read without taking in, the document lags while lines wait, never leads.
        const int inDocument = document->blockCount() - 1;
        QVERIFY(inDocument <= lines);
        waited += inDocument < lines ? 1 : 0;
        yield();
    }
    QVERIFY2(waited > lines / 2, qPrintable(u"%1 of %2 lines waited"_qs.arg(waited).arg(lines)));
    // One more line for the frame's end: the flood may have ended on a batch that took all in.
    f.log.appendLine(numbered(lines++));
    paintsAtLastLine = counter.paintsWhileUpdating;
    const qint64 frames = clock.elapsed() / 16 + 1;
    const QString counts = QStringLiteral("%1 paints in %2 frames").arg(counter.paints).arg(frames);
    QVERIFY2(counter.paints <= frames + 1, qPrintable(counts));
    QVERIFY2(counter.paints >= 3, qPrintable(counts));
    // The scroll bar follows the text as it grows.
    QVERIFY(scrollBar.paints >= 3);

    // The last line's frame ends too: the text area repaints.
    QTRY_VERIFY(view->viewport()->updatesEnabled() &&
                counter.paintsWhileUpdating > paintsAtLastLine);
    QCOMPARE(document->blockCount(), lines + 1);
    QVERIFY(documentText(*document) == numberedTranscript(0, lines));
    QTextCursor newest(document->findBlockByNumber(lines - 1));
    QTRY_VERIFY(view->verticalScrollBar()->value() > 0 &&
                view->viewport()->rect().contains(view->cursorRect(newest)));
    QVERIFY(view->viewport()->rect().contains(view->cursorRect()));
    QVERIFY(view->textCursor().atEnd());
}

void TestChatLog::clearWhileLinesAreHeldLeavesAnEmptyView() {
    Fixture f;
    f.log.setEnabled(true);
    for (int i = 0; i < 100; ++i) {
        f.log.appendLine(QStringLiteral("a>>line %1").arg(i));
    }
    f.log.clear();
    QCOMPARE(f.log.transcript(), QString());
    QScrollBar* bar = f.log.view()->verticalScrollBar();
    QCOMPARE(bar->maximum(), 0);
    // The text area repaints at once, and after the next line's frame.
    QVERIFY(f.log.view()->viewport()->updatesEnabled());
    f.log.appendLine(u"b>>after"_qs);
    QVERIFY(!f.log.view()->viewport()->updatesEnabled());
    QTRY_VERIFY(f.log.view()->viewport()->updatesEnabled());
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(f.log.transcript(), u"b>>after\r\n"_qs);
}

void TestChatLog::userEditsStayInTheTranscript() {
    Fixture f;
    f.log.setEnabled(true);
    f.log.appendLine(QStringLiteral("a>>1"));
    f.log.view()->setFocus();
    QTest::keyClicks(f.log.view(), QStringLiteral("x"));
    QTest::keyClick(f.log.view(), Qt::Key_Return);
    QTest::keyClicks(f.log.view(), QStringLiteral("y"));
    f.log.appendLine(QStringLiteral("b>>2"));
    QCOMPARE(f.log.transcript(), u"a>>1\r\nx\r\nyb>>2\r\n"_qs);
}

void TestChatLog::clearEmptiesTheTranscript() {
    Fixture f;
    f.log.appendLine(QStringLiteral("a>>1"));
    f.log.clear();
    QCOMPARE(f.log.transcript(), QString());
    f.log.appendLine(QStringLiteral("b>>2"));
    QCOMPARE(f.log.transcript(), u"b>>2\r\n"_qs);
}

void TestChatLog::saveWritesTheRecordChosenInTheSaveChooser() {
    QTemporaryDir dir;
    Fixture f;
    f.dialogs.savePath = dir.filePath(QStringLiteral("log.txt"));
    f.log.appendLine(QStringLiteral("a>>あ"));
    f.log.appendLine(QStringLiteral("b>>\"q\""));
    f.log.saveAs();
    QCOMPARE(f.dialogs.saveChoosers, QStringList{u"ログの保存|テキストファイル(*txt)|txt"_qs});
    QCOMPARE(contents(f.dialogs.savePath), QByteArray("\"a>>\x82\xA0\r\nb>>\"q\"\r\n\"\r\n"));
    QVERIFY(f.dialogs.informs.isEmpty());
}

void TestChatLog::cancelledSaveWritesNothing() {
    QTemporaryDir dir;
    Fixture f;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    f.dialogs.savePath = path;
    f.log.saveAs();
    QCOMPARE(contents(path), QByteArray::fromHex("22220D0A"));

    f.log.appendLine(QStringLiteral("a>>1"));
    f.dialogs.savePath.clear();
    f.log.saveAs();
    QCOMPARE(contents(path), QByteArray::fromHex("22220D0A"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"log.txt"_qs});
    QVERIFY(f.dialogs.informs.isEmpty());
}

void TestChatLog::failedSaveTellsTheUserAndKeepsTheOldFile() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    Fixture f;
    f.log.appendLine(QStringLiteral("a>>1"));
    f.dialogs.savePath = dir.filePath(QStringLiteral("taken"));  // a folder, not a file
    f.log.saveAs();
    QCOMPARE(f.dialogs.informs.size(), 1);
    QVERIFY(f.dialogs.informs[0].startsWith(u"KAMIRO|ログを保存できませんでした。\n"_qs));
    QVERIFY(f.dialogs.informs[0].contains(f.dialogs.savePath));
    QVERIFY(QFileInfo(f.dialogs.savePath).isDir());
    QCOMPARE(f.log.transcript(), u"a>>1\r\n"_qs);
}

void TestChatLog::fontTakesItalicBoldAndSizeButNotTheFace() {
    Fixture f;
    const QString face = f.log.view()->font().family();
    QFont pick(QStringLiteral("IPAMincho"));
    pick.setBold(true);
    pick.setItalic(true);
    pick.setPointSize(14);
    pick.setUnderline(true);
    f.dialogs.fontPick = pick;
    f.log.chooseFont();
    const QFont font = f.log.view()->font();
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    QCOMPARE(font.pointSizeF(), 14.0);
    QCOMPARE(font.family(), face);
    QVERIFY(!font.underline());
}

void TestChatLog::cancelledFontChooserAppliesTheValuesItHolds() {
    Fixture f;
    QFont pick = f.log.view()->font();
    pick.setBold(true);
    pick.setPointSize(14);
    f.dialogs.fontPick = pick;
    f.log.chooseFont();

    // Something else sets the font; a cancelled chooser restores its own.
    QFont other = f.log.view()->font();
    other.setBold(false);
    other.setPointSize(30);
    f.log.view()->setFont(other);
    f.dialogs.fontPick.reset();
    f.log.chooseFont();

    QCOMPARE(f.dialogs.fontChoosersOpenedWith.size(), 2);
    QVERIFY(f.dialogs.fontChoosersOpenedWith[1].bold());
    QCOMPARE(f.dialogs.fontChoosersOpenedWith[1].pointSizeF(), 14.0);
    QVERIFY(f.log.view()->font().bold());
    QCOMPARE(f.log.view()->font().pointSizeF(), 14.0);
    QVERIFY(f.dialogs.informs.isEmpty());
}

// One frame's lines, read at once each way the log can be read: every line, in order, also when
// reads and lines alternate.
void TestChatLog::aReadBeforeTheFrameEndsSeesEveryLineInOrder_data() {
    QTest::addColumn<Read>("read");
    QTest::newRow("transcript") << Read([](ChatLog& log) { return log.transcript(); });
    QTest::newRow("the view's text")
        << Read([](ChatLog& log) { return log.view()->toPlainText().replace(u'\n', u"\r\n"_qs); });
    QTest::newRow("the view's blocks") << Read([](ChatLog& log) {
        QString text;
        for (QTextBlock b = log.view()->document()->begin(); b.next().isValid(); b = b.next()) {
            text += b.text() + u"\r\n"_qs;
        }
        return text;
    });
}

// However many lines a frame brings, the document takes them in bounded batches so no insertion
// keeps input waiting. Nobody reads the log meanwhile.
void TestChatLog::aFloodGoesInInBoundedBatches() {
    Fixture f;
    QPlainTextEdit* edit = f.log.view();
    QTextDocument* document = edit->document();
    const QString line = QString(63, u'x');
    int batches = 0;
    int largest = 0;
    int before = document->blockCount();
    QObject::connect(document, &QTextDocument::contentsChange, [&](int, int, int added) {
        ++batches;
        largest = std::max(largest, added);
    });
    const int lines = 10000;  // 640,000 characters
    for (int i = 0; i < lines; ++i) {
        f.log.appendLine(line);
    }
    QVERIFY2(batches >= lines * 64 / ChatLog::kMaxWaitingChars,
             qPrintable(u"%1 insertions"_qs.arg(batches)));
    QVERIFY(largest <= ChatLog::kMaxWaitingChars + 64);
    QVERIFY(document->blockCount() - before > lines / 2);  // most are in before the frame ends
    QCOMPARE(f.log.transcript().size(), lines * 65);
}

void TestChatLog::aReadBeforeTheFrameEndsSeesEveryLineInOrder() {
    QFETCH(Read, read);
    Fixture f;
    f.log.setEnabled(true);
    for (int i = 0; i < 3; ++i) {
        f.log.appendLine(numbered(i));
    }
    QCOMPARE(read(f.log), numberedTranscript(0, 3));
    for (int i = 3; i < 500; ++i) {
        f.log.appendLine(numbered(i));
        if (i % 7 == 0) {
            QCOMPARE(read(f.log), numberedTranscript(0, i + 1));
        }
    }
    QCOMPARE(read(f.log), numberedTranscript(0, 500));
    QVERIFY(f.log.view()->textCursor().atEnd());
    // The frame's end adds nothing twice.
    QTest::qWait(50);
    QCOMPARE(read(f.log), numberedTranscript(0, 500));
}

// Save, clear or a font change before the frame's lines are in; then the frame ends and more come.
// Read directly, the document takes lines in only at the command and frame ends. Each command acts
// on the waiting lines, and the view, shown again, holds what it left until the next line's frame
// ends.
void TestChatLog::commandsInTheMiddleOfAFrame_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("held");  // the document from the command on
    QTest::addColumn<QString>("after");
    QTest::newRow("save") << u"save"_qs << QByteArray("\"a>>1\r\nb>>2\r\n\"\r\n")
                          << u"a>>1\r\nb>>2\r\n"_qs << u"a>>1\r\nb>>2\r\nc>>3\r\n"_qs;
    QTest::newRow("clear") << u"clear"_qs << QByteArray() << QString() << u"c>>3\r\n"_qs;
    // Waiting lines go in before the new font: the change ends the frame itself, so none waits for
    // a frame end that never comes.
    QTest::newRow("font") << u"font"_qs << QByteArray() << u"a>>1\r\nb>>2\r\n"_qs
                          << u"a>>1\r\nb>>2\r\nc>>3\r\n"_qs;
}

void TestChatLog::commandsInTheMiddleOfAFrame() {
    QFETCH(QString, command);
    QFETCH(QByteArray, saved);
    QFETCH(QString, held);
    QFETCH(QString, after);
    QTemporaryDir dir;
    Fixture f;
    f.log.setEnabled(true);
    QPlainTextEdit* view = f.view();
    const QTextDocument* document = view->document();
    f.dialogs.savePath = dir.filePath(QStringLiteral("log.txt"));
    QFont pick = view->font();
    pick.setBold(true);
    pick.setPointSize(14);
    f.dialogs.fontPick = pick;

    f.log.appendLine(u"a>>1"_qs);
    f.log.appendLine(u"b>>2"_qs);
    QCOMPARE(documentText(*document), QString());
    if (command == u"save"_qs) {
        f.log.saveAs();
        QCOMPARE(contents(f.dialogs.savePath), saved);
    } else if (command == u"clear"_qs) {
        f.log.clear();
    } else {
        f.log.chooseFont();
        QVERIFY(view->font().bold());
        QCOMPARE(view->font().pointSizeF(), 14.0);
    }
    QCOMPARE(documentText(*document), held);
    QTest::qWait(50);  // past the frame's end
    QCOMPARE(documentText(*document), held);
    QVERIFY(view->viewport()->updatesEnabled());

    f.log.appendLine(u"c>>3"_qs);
    QTRY_COMPARE(documentText(*document), after);
    QTest::qWait(50);
    QCOMPARE(documentText(*document), after);  // nothing twice
    QCOMPARE(f.log.transcript(), after);
    QVERIFY(view->viewport()->updatesEnabled());
}

// User actions act on all waiting lines: copy takes every line, typed text goes after the last, as
// if each had gone in at once.
void TestChatLog::theUserWorksOnEveryLineThatCame_data() {
    QTest::addColumn<QString>("action");
    // The clipboard, its start for the mouse (only some lines show), or the transcript after
    // typing.
    QTest::addColumn<QString>("expected");
    const QString shown = numberedTranscript(0, 20).replace(u"\r\n"_qs, u"\n"_qs);
    QTest::newRow("select all and copy with the keys") << u"copy"_qs << shown;
    QTest::newRow("select with the mouse and copy")
        << u"mouse"_qs << numberedTranscript(0, 6).replace(u"\r\n"_qs, u"\n"_qs);
    QTest::newRow("type") << u"type"_qs << numberedTranscript(0, 20) + u"x"_qs;
}

void TestChatLog::theUserWorksOnEveryLineThatCame() {
    QFETCH(QString, action);
    QFETCH(QString, expected);
    Fixture f;
    f.log.setEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.log.appendLine(numbered(0));
    QTest::qWait(50);  // the view has shown the first line
    QPlainTextEdit* view = f.log.view();
    view->setFocus();
    QApplication::clipboard()->clear();
    for (int i = 1; i < 20; ++i) {
        f.log.appendLine(numbered(i));
    }
    if (action == u"copy"_qs) {
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), expected);
    } else if (action == u"mouse"_qs) {
        // From the text's start, dragged far below the last line.
        QWidget* area = view->viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, 1));
        QMouseEvent move(QEvent::MouseMove, QPointF(area->width() - 2, area->height() - 2),
                         area->mapToGlobal(QPointF(area->width() - 2, area->height() - 2)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {},
                            QPoint(area->width() - 2, area->height() - 2));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(expected), qPrintable(copied));
    } else {
        QTest::keyClicks(view, u"x"_qs);
        QCOMPARE(f.log.transcript(), expected);
    }
}

// The user moves the caret or selects, by keys or mouse, while lines wait; the next lines bring the
// caret to the end, drop the selection and show the newest, as if each had gone in at once.
void TestChatLog::aCaretTheUserMovedComesBackForTheNextLines_data() {
    QTest::addColumn<QString>("move");
    QTest::newRow("to the start with the keys") << u"home"_qs;
    QTest::newRow("a selection with the keys") << u"select"_qs;
    QTest::newRow("a click on the first line") << u"click"_qs;
}

void TestChatLog::aCaretTheUserMovedComesBackForTheNextLines() {
    QFETCH(QString, move);
    Fixture f;
    f.log.setEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    for (int i = 0; i < 100; ++i) {
        f.log.appendLine(numbered(i));
    }
    QTest::qWait(50);
    QPlainTextEdit* view = f.log.view();
    view->setFocus();
    for (int i = 100; i < 110; ++i) {
        f.log.appendLine(numbered(i));
    }
    if (move == u"home"_qs) {
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view->textCursor().position(), 0);
    } else if (move == u"select"_qs) {
        QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
        QVERIFY(view->textCursor().hasSelection());
        // The selection starts in the last line that came.
        QCOMPARE(view->textCursor().selectedText(), numbered(109) + QChar::ParagraphSeparator);
    } else {
        view->verticalScrollBar()->setValue(0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(view->textCursor().position(), 0);
    }
    QCOMPARE(f.log.transcript(), numberedTranscript(0, 110));

    for (int i = 110; i < 120; ++i) {
        f.log.appendLine(numbered(i));
    }
    QCOMPARE(f.log.transcript(), numberedTranscript(0, 120));
    QVERIFY(view->textCursor().atEnd());
    QVERIFY(!view->textCursor().hasSelection());
    QTextCursor newest(view->document()->findBlockByNumber(119));
    QTRY_VERIFY(view->viewport()->rect().contains(view->cursorRect(newest)));
    QVERIFY(view->viewport()->rect().contains(view->cursorRect()));
}

// An input method asks about the text around the caret (where to show candidates, what to convert),
// then replaces what precedes the caret. Asked while lines wait, the view answers for every line
// that came: the caret follows the newest, and the replacement never takes a line.
void TestChatLog::anInputMethodIsToldOfEveryLineThatCame_data() {
    QTest::addColumn<bool>("composing");  // or the text typed has been committed
    QTest::addColumn<QString>("expected");
    QTest::newRow("while composing") << true << numberedTranscript(0, 4) + u"日本"_qs;
    QTest::newRow("after a commit")
        << false << numbered(0) + u"\r\nにほん"_qs + numberedTranscript(1, 4) + u"日本"_qs;
}

void TestChatLog::anInputMethodIsToldOfEveryLineThatCame() {
    QFETCH(bool, composing);
    QFETCH(QString, expected);
    Fixture f;
    f.log.setEnabled(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QPlainTextEdit* view = f.view();
    f.log.appendLine(numbered(0));
    QTRY_COMPARE(view->document()->blockCount(), 2);
    view->setFocus();
    // The composition shows in the view; a commit puts it in the document.
    QInputMethodEvent typed(composing ? u"にほん"_qs : QString(), {});
    if (!composing) {
        typed.setCommitString(u"にほん"_qs);
    }
    QCoreApplication::sendEvent(view, &typed);
    for (int i = 1; i < 4; ++i) {
        f.log.appendLine(numbered(i));
    }

    QInputMethodQueryEvent query(Qt::ImAbsolutePosition | Qt::ImSurroundingText |
                                 Qt::ImCursorPosition | Qt::ImTextBeforeCursor);
    QCoreApplication::sendEvent(view, &query);
    const int before = query.value(Qt::ImCursorPosition).toInt();
    QInputMethodEvent commit;
    commit.setCommitString(u"日本"_qs, -before, before);
    QCoreApplication::sendEvent(view, &commit);
    QCOMPARE(f.log.transcript(), expected);
    QVERIFY(view->textCursor().atEnd());

    // As told: the caret starts the empty line after the newest.
    const QString text = QString(expected).chopped(2);  // before the commit
    QCOMPARE(query.value(Qt::ImAbsolutePosition).toInt(), text.size() - text.count(u"\r\n"_qs));
    QCOMPARE(query.value(Qt::ImSurroundingText).toString(), QString());
    QCOMPARE(before, 0);
    QVERIFY(query.value(Qt::ImTextBeforeCursor).toString().endsWith(numbered(3) + u"\n"_qs));
}

namespace {

int blocksHoldingLayouts(const QPlainTextEdit* view) {
    int count = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        count += LayoutPruner::holdsLayout(b) ? 1 : 0;
    }
    return count;
}

// Pages through the whole log from the top, painting each page, so every line gets laid out.
void pageThrough(QPlainTextEdit* view) {
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    while (bar->value() < bar->maximum()) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        view->viewport()->repaint();
    }
}

// Each row acts after all lines were laid out and let go; each may lay out far lines or move every
// line.
void change(Fixture& f, const QString& what) {
    QPlainTextEdit* view = f.log.view();
    if (what == u"width"_qs) {
        view->resize(view->width() - 40, view->height());  // lays out every line anew
    } else if (what == u"edit"_qs) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(view, u"x"_qs);
        QTest::keyClick(view, Qt::Key_Return);
    } else if (what == u"font"_qs) {
        QFont smaller = view->font();
        smaller.setPointSize(6);
        f.dialogs.fontPick = smaller;
        f.log.chooseFont();
        // Repainted, the longest line is narrower; the view checks every line for the longest.
        view->viewport()->repaint();
    }
    view->clearFocus();
}

}  // namespace

// A long, fully laid-out log drops far layouts. At the top it shows its first lines as if never
// laid out, and moving, selecting and saving work there as before.
void TestChatLog::aLongLogReadsBackAfterItsLayoutsAreLetGo_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("laysOutAll");
    QTest::addColumn<QString>("transcript");
    const QString lines = numberedTranscript(0, 1000);
    QTest::newRow("paged through") << QString() << false << lines;
    QTest::newRow("then a narrower view") << u"width"_qs << true << lines;
    QTest::newRow("then a line typed at the top") << u"edit"_qs << false << u"x\r\n"_qs + lines;
    QTest::newRow("then a smaller font") << u"font"_qs << true << lines;
}

void TestChatLog::aLongLogReadsBackAfterItsLayoutsAreLetGo() {
    QFETCH(QString, change);
    QFETCH(bool, laysOutAll);
    QFETCH(QString, transcript);
    QTemporaryDir dir;
    Fixture f;
    Fixture fresh;  // the same text and changes, never laid out but where it was shown
    for (Fixture* each : {&f, &fresh}) {
        each->log.setEnabled(true);
        QVERIFY(QTest::qWaitForWindowExposed(&each->window));
        for (int i = 0; i < 1000; ++i) {
            each->log.appendLine(numbered(i));
        }
    }
    QPlainTextEdit* view = f.log.view();
    QTRY_VERIFY(view->viewport()->updatesEnabled());
    pageThrough(view);
    QCOMPARE(blocksHoldingLayouts(view), 1001);
    QTRY_VERIFY(blocksHoldingLayouts(view) < 400);

    ::change(fresh, change);
    ::change(f, change);
    if (laysOutAll) {
        QCOMPARE(blocksHoldingLayouts(view), 1001);
    }
    // At once, not only on the slow round through the log.
    QTRY_VERIFY_WITH_TIMEOUT(blocksHoldingLayouts(view) < 400, 200);
    QCOMPARE(f.log.transcript(), transcript);

    // At the top, caret out of sight: the scroll bar counts every line; the first lines are where
    // they were and look the same.
    for (Fixture* each : {&f, &fresh}) {
        each->log.view()->moveCursor(QTextCursor::End);
        each->log.view()->verticalScrollBar()->setValue(0);
    }
    QScrollBar* bar = view->verticalScrollBar();
    QScrollBar* freshBar = fresh.log.view()->verticalScrollBar();
    QCOMPARE(view->document()->lineCount(), view->blockCount());
    QCOMPARE(bar->maximum(), freshBar->maximum());
    QCOMPARE(bar->pageStep(), freshBar->pageStep());
    QCOMPARE(view->cursorForPosition(QPoint(4, 4)).block().text(),
             transcript.section(u"\r\n"_qs, 0, 0));
    QCOMPARE(view->viewport()->grab().toImage(), fresh.log.view()->viewport()->grab().toImage());

    // Keys move line by line and select two lines; the mouse sets the caret.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    const QStringList first = transcript.split(u"\r\n"_qs).mid(0, 2);
    QCOMPARE(view->textCursor().selectedText(),
             first.join(QChar::ParagraphSeparator) + QChar::ParagraphSeparator);
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {},
        view->cursorRect(QTextCursor(view->document()->findBlockByNumber(1))).center());
    QCOMPARE(view->textCursor().blockNumber(), 1);

    f.dialogs.savePath = dir.filePath(u"log.txt"_qs);
    f.log.saveAs();
    QCOMPARE(contents(f.dialogs.savePath), ("\"" + transcript + "\"\r\n").toLatin1());

    // The next line brings the caret and the view to the end.
    f.log.appendLine(u"b>>newest"_qs);
    QTextCursor newest(view->document()->findBlockByNumber(view->blockCount() - 2));
    QTRY_VERIFY(view->viewport()->rect().contains(view->cursorRect(newest)));
    QVERIFY(view->textCursor().atEnd());
}

QTEST_MAIN(TestChatLog)
#include "tst_chatlog.moc"
