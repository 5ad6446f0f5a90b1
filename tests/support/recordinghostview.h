#pragma once

#include <QStringList>
#include <array>
#include <functional>

#include "hostview.h"
#include "messagecode.h"

namespace kamiro::test {

// A HostView that keeps what each element shows and records every call in order.
class RecordingHostView : public HostView {
  public:
    void setStatus(const QString& text) override;
    void setMemberCount(const QString& text) override;
    void setOwnName(const QString& text) override;
    QString ownName() const { return ownName_; }
    void setSlotName(int slot, const QString& text) override;
    QString slotName(int slot) const { return slotNames.at(slot); }
    void setSlotButtonEnabled(int slot, bool on) override;
    void setStartItemEnabled(bool on) override;
    void setDisconnectItemEnabled(bool on) override;
    void setLogEnabled(bool on) override;
    void appendLogLine(const QString& text) override;
    void clearLog() override;
    void clearInput() override;
    void playChatSound() override;
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text, const QString& title) override;

    // What the elements show.
    QString status;
    QString memberCount;
    QString ownName_;
    std::array<QString, kSlotCount + 1> slotNames{};
    std::array<bool, kSlotCount + 1> slotButtons{};
    bool startItem = true;
    bool disconnectItem = false;
    bool logEnabled = false;
    QStringList log;
    QString input;
    int sounds = 0;
    QStringList messages;   // every showMessage text
    QStringList questions;  // every askYesNo, as "title|text"

    // The answer to the next question; runs while the question is open when set.
    bool answer = true;
    std::function<void()> whileAsking;

    // Every call, in order, as "operation(arguments)".
    QStringList calls;
};

}  // namespace kamiro::test
