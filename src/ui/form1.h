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

    void setStatus(const QString& text) override;
    void setMemberCount(const QString& text) override;
    void setOwnName(const QString& text) override;
    QString ownName() const override;
    void setOwnHandle(const QString& text) override;
    QString ownHandle() const override { return ownHandle_; }
    void setSlotName(int slot, const QString& text) override;
    QString slotName(int slot) const override;
    void setSlotButtonEnabled(int slot, bool on) override;
    void setStartItemEnabled(bool on) override;
    void setDisconnectItemEnabled(bool on) override;
    void setLogEnabled(bool on) override;
    void appendLogLine(const QString& text) override;
    void clearLog() override;
    QString inputText() const override;
    void clearInput() override;
    void playChatSound() override;
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text, const QString& title) override;

  private:
    void routeEvents();
    void load();

    QString ownHandle_;  // the handle of the last start that got past the empty-field checks
    // Made last and destroyed first: its endpoints may still report while it goes.
    std::unique_ptr<HostSession> session_;
};

}  // namespace kamiro
