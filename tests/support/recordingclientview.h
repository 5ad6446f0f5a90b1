#pragma once

#include <QStringList>
#include <array>
#include <functional>

#include "clientview.h"
#include "messagecode.h"

namespace kamiro::test {

// A ClientView that keeps what each element shows and records every call in order.
class RecordingClientView final : public ClientView {
  public:
    void setPositionName(int n, const QString& text) override;
    void setPositionMarker(int n, bool on) override;
    void setOwnName(const QString& text) override;
    void setHostName(const QString& text) override;
    void setStatus(const QString& text) override;
    void setConnectItemEnabled(bool on) override;
    void setDisconnectItemEnabled(bool on) override;
    void setLogEnabled(bool on) override;
    void appendLogLine(const QString& text) override;
    void clearLog() override;
    void clearInput() override;
    void playChatSound() override;
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text, const QString& title) override;
    void closeConnectDialog() override;

    // Positions 1 to 50 as they are shown, joined by '|'.
    QString panel() const;

    // What the elements show; index 0 of the position arrays is unused.
    std::array<QString, kSlotCount + 1> positionNames{};
    std::array<bool, kSlotCount + 1> markers{};
    QString ownName;
    QString hostName;
    QString status;
    bool connectItem = true;
    bool disconnectItem = false;
    bool logEnabled = false;
    QStringList log;
    int inputClears = 0;
    int sounds = 0;
    int dialogCloses = 0;
    QStringList messages;   // every showMessage text
    QStringList questions;  // every askYesNo, as "title|text"

    // The answer to the next question; runs while the question is open when set.
    bool answer = true;
    std::function<void()> whileAsking;

    // Every call, in order, as "operation(arguments)".
    QStringList calls;
};

}  // namespace kamiro::test
