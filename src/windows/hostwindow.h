// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "chatwindow.h"
#include "hostview.h"

namespace kamiro {

class Dialogs;
class HostSession;

// The host window: chat log, the host's own data, status line, input line and 50 places, place n
// showing slot n. Shows what the host logic says through HostView and hands its events to that
// logic.
class HostWindow final : public ChatWindow, public HostView {
    Q_OBJECT

  public:
    explicit HostWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~HostWindow() override;

    // From now on events go to session, which outlives the window's use of it.
    void attach(HostSession& session);

    // The start-server dialog, modal; returns once closed. Socket events go on meanwhile.
    void openStartDialog();

    // The host's own handle, as the host logic keeps it.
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
