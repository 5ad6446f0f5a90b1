// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "chatwindow.h"
#include "hostview.h"

namespace kamiro {

class Dialogs;
class HostSession;

// The host window: the chat log, the host's own data, the status line, the input line and the
// panel of 50 slots. It lays them out, shows what the host logic tells it through HostView and
// hands its events to that logic.
class HostWindow final : public ChatWindow, public HostView {
    Q_OBJECT

  public:
    explicit HostWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~HostWindow() override;

    // Hands the window's events to the host logic from now on; the logic outlives the window's
    // use of it.
    void attach(HostSession& session);

    // The start item's action: the start-server dialog, modal over this window. Returns once
    // the dialog has closed; socket events go on meanwhile.
    void openStartDialog();

    // The handle of the host's own lines, as the host logic keeps it.
    QString ownHandle() const;

    void setMemberCount(const QString& text) override;
    void setPlaceName(int slot, const QString& text) override;
    void setPlaceButtonEnabled(int slot, bool on) override;
    void setStartItemEnabled(bool on) override;
    void setAddressDetail(const QString& text) override;

  private:
    void routeEvents();
    void load();

    HostSession* session_ = nullptr;
};

}  // namespace kamiro
