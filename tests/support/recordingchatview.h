// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <functional>

#include "chatview.h"

namespace kamiro::test {

// The half of a recording view both roles share: keeps what each element shows and records every
// call in order.
class RecordingChatView : public virtual ChatView {
  public:
    void setOwnName(const QString& text) override;
    void setStatus(const QString& text) override;
    void setDisconnectItemEnabled(bool on) override;
    void setLogEnabled(bool on) override;
    void appendLogLine(const QString& text) override;
    void clearLog() override;
    void clearInput() override;
    void playChatSound() override;
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text, const QString& title) override;

    // What the elements show.
    QString ownName;
    QString status;
    bool disconnectItem = false;
    bool logEnabled = false;
    QStringList log;
    // The input box: a test types into it, clearInput empties it.
    QString input;
    int inputClears = 0;
    int sounds = 0;
    QStringList messages;   // every showMessage text
    QStringList questions;  // every askYesNo, as "title|text"

    // The next question's answer; when set, runs while the question is open.
    bool answer = true;
    std::function<void()> whileAsking;

    // Every call, in order, as "operation(arguments)".
    QStringList calls;

  protected:
    static QString onOff(bool on);
};

}  // namespace kamiro::test
