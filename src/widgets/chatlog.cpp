// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chatlog.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <utility>

#include "chatlogfile.h"
#include "dialogs.h"
#include "texts.h"

namespace kamiro {

namespace {

const QString kSaveSuffix = QStringLiteral("txt");

// User input that reads or changes the text or caret.
bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::FocusIn:
            return true;
        default:
            return false;
    }
}

}  // namespace

ChatLog::ChatLog(Dialogs& dialogs, QWidget* parent)
    : dialogs_(dialogs), view_(new QPlainTextEdit(parent)), pruner_(view_) {
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Undo must not remove arrived lines, and its history would grow without bound.
    view_->setUndoRedoEnabled(false);
    // Tab moves on, as from any multi-line box on the desktop; the log stays editable.
    view_->setTabChangesFocus(true);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Active, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    view_->setPalette(palette);
    view_->setEnabled(false);
    const QFont font = view_->font();
    italic_ = font.italic();
    bold_ = font.bold();
    pointSize_ = font.pointSizeF();
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    QObject::connect(&frame_, &QTimer::timeout, view_, [this] {
        takeWaitingLines();
        showHeldLines();
    });
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
}

QPlainTextEdit* ChatLog::view() const {
    takeWaitingLines();
    return view_;
}

// U+2029 ends the line as a new block would. It goes in with the frame's other lines at the frame's
// end, or sooner when many wait.
void ChatLog::appendLine(const QString& line) {
    waiting_ += line;
    waiting_ += QChar(QChar::ParagraphSeparator);
    holdView();
    if (waiting_.size() >= kMaxWaitingChars) {
        takeWaitingLines();
    }
}

// Inserting at the end lays out only the new blocks, so a line costs the same at any log length;
// one insertion saves per-line work. In one edit block the view hears of one change and cursor
// moves lay nothing out.
void ChatLog::takeWaitingLines() const {
    if (waiting_.isEmpty()) {
        return;
    }
    // Taken out first: the view may call back during the insertion (input method queries reach the
    // event filter).
    const QString lines = std::exchange(waiting_, QString());
    QTextCursor cursor(view_->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
    cursor.endEditBlock();
    // A caret at the end follows the text, shown at frame end; one elsewhere jumps to the newest
    // line at once.
    const QTextCursor caret = view_->textCursor();
    if (!caret.atEnd() || caret.hasSelection()) {
        view_->setTextCursor(cursor);
        const_cast<ChatLog*>(this)->showHeldLines();
    }
}

bool ChatLog::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (isUserInput(event->type())) {
        takeWaitingLines();
    }
    return false;
}

// Lines can come thousands a second, each with an event loop turn; the view follows at most once a
// frame. Until then the text area is not painted and the layout's per-line reports (which would
// resize the scroll bars and lay the line out) are blocked; the scroll bars change at frame end.
void ChatLog::holdView() {
    if (frame_.isActive()) {
        return;
    }
    view_->viewport()->setUpdatesEnabled(false);
    view_->document()->documentLayout()->blockSignals(true);
    frame_.start();
}

// At once: scroll bars resize, the caret comes into sight, the text area repaints.
void ChatLog::showHeldLines() {
    frame_.stop();
    QAbstractTextDocumentLayout* layout = view_->document()->documentLayout();
    if (!layout->signalsBlocked()) {
        return;
    }
    layout->blockSignals(false);
    emit layout->documentSizeChanged(layout->documentSize());
    view_->ensureCursorVisible();
    view_->viewport()->setUpdatesEnabled(true);
    pruner_.noteShown();
}

// The waiting lines go with the rest.
void ChatLog::clear() {
    waiting_.clear();
    showHeldLines();
    view_->clear();
}

void ChatLog::setEnabled(bool on) {
    view_->setEnabled(on);
}

QString ChatLog::transcript() const {
    takeWaitingLines();
    QString text = view_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}

void ChatLog::saveAs() {
    QWidget* owner = view_->window();
    const QString path =
        dialogs_.saveFileName(owner, texts::kSaveLogTitle, texts::kLogFileFilter, kSaveSuffix);
    if (path.isEmpty()) {
        return;
    }
    if (const auto reason = ChatLogFile::write(path, transcript())) {
        dialogs_.inform(owner, texts::logNotSaved(path, *reason), texts::kMessageTitle);
    }
}

void ChatLog::chooseFont() {
    QFont initial = view_->font();
    initial.setItalic(italic_);
    initial.setBold(bold_);
    initial.setPointSizeF(pointSize_);
    if (const auto chosen = dialogs_.chooseFont(view_->window(), initial)) {
        italic_ = chosen->italic();
        bold_ = chosen->bold();
        if (chosen->pointSizeF() > 0) {
            pointSize_ = chosen->pointSizeF();
        }
    }
    // Applied even if cancelled, with the values held.
    applyFontValues();
}

void ChatLog::applyFontValues() {
    takeWaitingLines();
    showHeldLines();
    QFont font = view_->font();
    font.setItalic(italic_);
    font.setBold(bold_);
    if (pointSize_ > 0) {
        font.setPointSizeF(pointSize_);
    }
    view_->setFont(font);
}

}  // namespace kamiro
