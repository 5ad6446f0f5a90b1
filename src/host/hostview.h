#pragma once

#include <QString>

namespace kamiro {

// What the host logic sees of the host window. Each operation sets or reads exactly one
// element of the window and does nothing else.
class HostView {
  public:
    virtual ~HostView() = default;

    virtual void setStatus(const QString& text) = 0;
    virtual void setMemberCount(const QString& text) = 0;
    virtual void setOwnName(const QString& text) = 0;
    virtual QString ownName() const = 0;
    virtual void setOwnHandle(const QString& text) = 0;
    virtual QString ownHandle() const = 0;
    virtual void setSlotName(int slot, const QString& text) = 0;
    virtual QString slotName(int slot) const = 0;
    virtual void setSlotButtonEnabled(int slot, bool on) = 0;
    virtual void setStartItemEnabled(bool on) = 0;
    virtual void setDisconnectItemEnabled(bool on) = 0;
    virtual void setLogEnabled(bool on) = 0;
    virtual void appendLogLine(const QString& text) = 0;
    virtual void clearLog() = 0;
    virtual QString inputText() const = 0;
    virtual void clearInput() = 0;
    virtual void playChatSound() = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
};

}  // namespace kamiro
