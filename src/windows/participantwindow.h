// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>

#include "chatwindow.h"
#include "participantview.h"
#include "servicebrowser.h"

namespace kamiro {

class ParticipantSession;
class Dialogs;
class ConnectDialog;

// The participant window: the chat log, the own and the host's name, the address, the status
// line, the input box and the panel of 50 places. It lays them out, shows what the
// participant logic tells it through ParticipantView and hands its events to that logic.
class ParticipantWindow final : public ChatWindow, public ParticipantView {
    Q_OBJECT

  public:
    // The connect dialog lists the hosts that a browser of makeBrowser finds while it is open;
    // without one its list stays empty.
    explicit ParticipantWindow(Dialogs& dialogs, BrowserMaker makeBrowser = {},
                               QWidget* parent = nullptr);
    ~ParticipantWindow() override;

    // Hands the window's events to the participant logic from now on; the logic outlives the
    // window's use of it.
    void attach(ParticipantSession& session);

    // The connect item's action: the connect dialog, new and empty, modal over this window.
    // Returns once the dialog has closed; socket events go on meanwhile.
    void openConnectDialog();

    void setPlaceName(int n, const QString& text) override;
    void setPlaceMarker(int n, bool on) override;
    void setHostName(const QString& text) override;
    void setConnectItemEnabled(bool on) override;
    void closeConnectDialog() override;

  private:
    void routeEvents();
    void load();

    BrowserMaker makeBrowser_;
    QPointer<ConnectDialog> connectDialog_;  // while it is open
    ParticipantSession* session_ = nullptr;
};

}  // namespace kamiro
