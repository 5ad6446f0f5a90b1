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

// A chat window's transcript and its view, held as lines, each ending in a break (CR LF wherever
// the transcript leaves the program).
//
// A frame's lines wait and go into the document at its end in one insertion. Any read (view(), the
// transcript, a save, a font change, the user's keys, mouse and input method) takes them in first,
// so no line is seen missing or out of order.
class ChatLog final : public QObject {
  public:
    // Cap on waiting text. A flood's whole frame in one insertion would delay keys by tens of ms;
    // this much goes in within about 1 ms and saves nearly all the per-line work.
    static constexpr qsizetype kMaxWaitingChars = qsizetype(64) << 10;

    // The view is a child of parent; the window places it.
    ChatLog(Dialogs& dialogs, QWidget* parent);

    // With every waiting line in it.
    QPlainTextEdit* view() const;

    // Adds line and a break; the caret goes to the very end.
    void appendLine(const QString& line);
    void clear();
    void setEnabled(bool on);
    // Asks for a file and writes the transcript; tells the user if it cannot.
    void saveAs();
    // Takes italic, bold and size only; the face stays.
    void chooseFont();

    // All text as shown, user's edits included; CR LF ends.
    QString transcript() const;

  protected:
    // Takes in waiting lines before user input reaches the view.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyFontValues();
    void holdView();
    void showHeldLines();
    // Const: the waiting lines are part of the log already.
    void takeWaitingLines() const;

    // How long the view may go unpainted in a flood.
    static constexpr int kFrameMs = 16;

    Dialogs& dialogs_;
    QPlainTextEdit* view_;
    // Not yet in the document; each ends in U+2029.
    mutable QString waiting_;
    // Runs while the view is held or lines wait; at its end lines go in and the view catches up.
    QTimer frame_;
    // Drops layouts far from view, so a line costs the same whether painted as it came or added in
    // a flood.
    LayoutPruner pruner_;
    // What the font chooser holds between uses.
    bool italic_;
    bool bold_;
    qreal pointSize_;
};

}  // namespace kamiro
