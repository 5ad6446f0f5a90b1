// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "layoutpruner.h"

class QPlainTextEdit;
class QWidget;

namespace kamiro {

class Dialogs;

// One chat window's transcript and its view. The view holds the text as lines; every line
// added ends with a line break, written as CR LF wherever the transcript leaves the program.
//
// Lines that come during a frame wait and go into the view's document together at its end, in
// one insertion. Whatever reads the log first takes in what waits: the view handed out here,
// the transcript, a save, a font change, and the user's keys, mouse and input method on the
// view; so nobody sees a line missing or out of order.
class ChatLog final : public QObject {
  public:
    // The most text that waits for the frame's end: in a flood a whole frame's lines in one
    // insertion would keep the user's keys waiting for tens of milliseconds, while a batch of
    // this size goes in within about a millisecond and still saves nearly all the per-line work.
    static constexpr qsizetype kMaxWaitingChars = qsizetype(64) << 10;

    // Creates the view as a child of parent; the window places it.
    ChatLog(Dialogs& dialogs, QWidget* parent);

    // The view, with every waiting line in it.
    QPlainTextEdit* view() const;

    // Adds the line and a line break, then puts the caret at the very end.
    void appendLine(const QString& line);
    void clear();
    void setEnabled(bool on);
    // Asks for a file name and writes the transcript there; tells the user when it cannot.
    void saveAs();
    // Asks for a font and takes its italic, bold and size; the face stays.
    void chooseFont();

    // The whole text, lines ended by CR LF, as the user sees it (with the user's own edits).
    QString transcript() const;

  protected:
    // Takes in the waiting lines before the user's input reaches the view.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyFontValues();
    void holdView();
    void showHeldLines();
    // Reading the log does not change what it holds: the waiting lines are part of it already.
    void takeWaitingLines() const;

    // How long the view may go unpainted while lines come in: one frame.
    static constexpr int kFrameMs = 16;

    Dialogs& dialogs_;
    QPlainTextEdit* view_;
    // The lines not yet in the document, each ended by a paragraph separator.
    mutable QString waiting_;
    // Runs while the view is held or lines wait; at its end the document takes them and the
    // view shows every line since.
    QTimer frame_;
    // Lets go of the layouts of the lines far from what the view shows, so that a line costs the
    // same whether it was painted as it came or went in with a flood.
    LayoutPruner pruner_;
    // What the font chooser holds between uses.
    bool italic_;
    bool bold_;
    qreal pointSize_;
};

}  // namespace kamiro
