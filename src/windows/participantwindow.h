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

// The participant window: log, own and host's names, address, status line, input box and 50 places.
// Shows the logic's ParticipantView and hands it its events.
class ParticipantWindow final : public ChatWindow, public ParticipantView {
    Q_OBJECT

  public:
    // The connect dialog lists hosts a makeBrowser browser finds, or none.
    explicit ParticipantWindow(Dialogs& dialogs, BrowserMaker makeBrowser = {},
                               QWidget* parent = nullptr);
    ~ParticipantWindow() override;

    // Events go to session from now on; it outlives the window's use of it.
    void attach(ParticipantSession& session);

    // A new, empty connect dialog, modal; returns once closed, sockets running meanwhile.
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
