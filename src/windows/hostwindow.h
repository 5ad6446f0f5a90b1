// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "chatwindow.h"
#include "hostview.h"

namespace kamiro {

class Dialogs;
class HostSession;

// The host window: log, the host's own data, status line, input line and 50 places, place n showing
// slot n. Shows the host logic's HostView and hands it its events.
class HostWindow final : public ChatWindow, public HostView {
    Q_OBJECT

  public:
    explicit HostWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~HostWindow() override;

    // Events go to session from now on; it outlives the window's use of it.
    void attach(HostSession& session);

    // Modal; returns once closed, sockets running meanwhile.
    void openStartDialog();

    // As the host logic keeps it.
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
