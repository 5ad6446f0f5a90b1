#pragma once

#include <QString>
#include <array>

#include "hostview.h"
#include "messagecode.h"

// A host window with nothing to draw: it keeps what the host logic reads back and counts the
// log lines.
class BenchHostView final : public kamiro::HostView {
  public:
    void setStatus(const QString&) override {}
    void setMemberCount(const QString&) override {}
    void setOwnName(const QString& text) override { ownName_ = text; }
    QString ownName() const override { return ownName_; }
    void setOwnHandle(const QString& text) override { ownHandle_ = text; }
    QString ownHandle() const override { return ownHandle_; }
    void setSlotName(int slot, const QString& text) override { names_.at(slot) = text; }
    QString slotName(int slot) const override { return names_.at(slot); }
    void setSlotButtonEnabled(int, bool) override {}
    void setStartItemEnabled(bool) override {}
    void setDisconnectItemEnabled(bool) override {}
    void setLogEnabled(bool) override {}
    void appendLogLine(const QString&) override { ++logLines; }
    void clearLog() override {}
    QString inputText() const override { return {}; }
    void clearInput() override {}
    void playChatSound() override {}
    void showMessage(const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return true; }

    long logLines = 0;

  private:
    QString ownName_;
    QString ownHandle_;
    std::array<QString, kamiro::kSlotCount + 1> names_{};
};
