// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>

#include "hostview.h"
#include "messagecode.h"

// A host view that draws nothing and counts log lines.
class BenchHostView : public kamiro::HostView {
  public:
    void setStatus(const QString&) override {}
    void setMemberCount(const QString&) override {}
    void setOwnName(const QString&) override {}
    void setPlaceName(int, const QString&) override {}
    void setPlaceButtonEnabled(int, bool) override {}
    void setStartItemEnabled(bool) override {}
    void setAddressDetail(const QString&) override {}
    void setDisconnectItemEnabled(bool) override {}
    void setLogEnabled(bool) override {}
    // Only the number of calls is kept; the text is dropped, so a long run holds no log in memory.
    void appendLogLine(const QString&) override { ++logLines; }
    void clearLog() override {}
    void clearInput() override {}
    void playChatSound() override {}
    void showMessage(const QString&) override {}
    // Returns true without waiting for anyone, so a caller that asks carries on unattended.
    bool askYesNo(const QString&, const QString&) override { return true; }

    // A plain count without a lock, for the thread that appends. clearLog() leaves it alone, so it
    // runs on from construction.
    long logLines = 0;
};
