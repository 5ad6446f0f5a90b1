// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// What both roles show in the chat window, and the questions they ask. Each call sets one element
// (or shows one message box) and nothing else: sessions keep the values, windows only show them.
class ChatView {
  public:
    virtual ~ChatView() = default;

    virtual void setOwnName(const QString& text) = 0;
    virtual void setStatus(const QString& text) = 0;
    virtual void setDisconnectItemEnabled(bool on) = 0;
    virtual void setLogEnabled(bool on) = 0;
    virtual void appendLogLine(const QString& text) = 0;
    virtual void clearLog() = 0;
    virtual void clearInput() = 0;
    virtual void playChatSound() = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
};

}  // namespace kamiro
