#pragma once

#include <QString>
#include <memory>

#include "chatwindow.h"
#include "endpoint.h"
#include "hostview.h"

namespace kamiro {

class Dialogs;
class HostSession;

// The host window: the chat log, the host's own data, the status line, the input line and the
// panel of 50 slots. It lays them out, shows what the host logic tells it through HostView and
// hands its events to that logic.
class Form1 final : public ChatWindow, public HostView {
    Q_OBJECT

  public:
    static constexpr const char* kQuitTitle = "KAMIRO Server ";

    explicit Form1(Dialogs& dialogs, const EndpointMaker& makeEndpoint = tcpEndpoints(),
                   QWidget* parent = nullptr);
    ~Form1() override;

    // The endpoints of the program: real TCP sockets.
    static EndpointMaker tcpEndpoints();

    // The start item's action: the start-server dialog, modal over this window. Returns once
    // the dialog has closed; socket events go on meanwhile.
    void openStartDialog();

    // The handle of the host's own lines, as the host logic keeps it.
    QString ownHandle() const;

    void setMemberCount(const QString& text) override;
    void setSlotName(int slot, const QString& text) override;
    void setSlotButtonEnabled(int slot, bool on) override;
    void setStartItemEnabled(bool on) override;
    QString inputText() const override;

  private:
    void routeEvents();
    void load();

    // Made last and destroyed first: its endpoints may still report while it goes.
    std::unique_ptr<HostSession> session_;
};

}  // namespace kamiro
