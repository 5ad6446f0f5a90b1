#pragma once

#include <QString>

namespace kamiro {

// What the participant logic sees of the participant window. Each operation sets exactly one
// element of the window (or shows one message box) and does nothing else; the session keeps
// the values, the window only shows them.
class ClientView {
  public:
    virtual ~ClientView() = default;

    // Position n runs from 1 to 50.
    virtual void setPositionName(int n, const QString& text) = 0;
    virtual void setPositionMarker(int n, bool on) = 0;
    virtual void setOwnName(const QString& text) = 0;
    virtual void setHostName(const QString& text) = 0;
    virtual void setStatus(const QString& text) = 0;
    virtual void setConnectItemEnabled(bool on) = 0;
    virtual void setDisconnectItemEnabled(bool on) = 0;
    virtual void setLogEnabled(bool on) = 0;
    virtual void appendLogLine(const QString& text) = 0;
    virtual void clearLog() = 0;
    virtual void clearInput() = 0;
    virtual void playChatSound() = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
    virtual void closeConnectDialog() = 0;
};

}  // namespace kamiro
