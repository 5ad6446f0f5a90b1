#include "recordinghostview.h"

namespace kamiro::test {

namespace {
QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}
}  // namespace

void RecordingHostView::setStatus(const QString& text) {
    status = text;
    calls << QStringLiteral("setStatus(%1)").arg(text);
}

void RecordingHostView::setMemberCount(const QString& text) {
    memberCount = text;
    calls << QStringLiteral("setMemberCount(%1)").arg(text);
}

void RecordingHostView::setOwnName(const QString& text) {
    ownName_ = text;
    calls << QStringLiteral("setOwnName(%1)").arg(text);
}

void RecordingHostView::setSlotName(int slot, const QString& text) {
    slotNames.at(slot) = text;
    calls << QStringLiteral("setSlotName(%1,%2)").arg(slot).arg(text);
}

void RecordingHostView::setSlotButtonEnabled(int slot, bool on) {
    slotButtons.at(slot) = on;
    calls << QStringLiteral("setSlotButtonEnabled(%1,%2)").arg(slot).arg(onOff(on));
}

void RecordingHostView::setStartItemEnabled(bool on) {
    startItem = on;
    calls << QStringLiteral("setStartItemEnabled(%1)").arg(onOff(on));
}

void RecordingHostView::setDisconnectItemEnabled(bool on) {
    disconnectItem = on;
    calls << QStringLiteral("setDisconnectItemEnabled(%1)").arg(onOff(on));
}

void RecordingHostView::setLogEnabled(bool on) {
    logEnabled = on;
    calls << QStringLiteral("setLogEnabled(%1)").arg(onOff(on));
}

void RecordingHostView::appendLogLine(const QString& text) {
    log << text;
    calls << QStringLiteral("appendLogLine(%1)").arg(text);
}

void RecordingHostView::clearLog() {
    log.clear();
    calls << QStringLiteral("clearLog()");
}

void RecordingHostView::clearInput() {
    input.clear();
    calls << QStringLiteral("clearInput()");
}

void RecordingHostView::playChatSound() {
    ++sounds;
    calls << QStringLiteral("playChatSound()");
}

void RecordingHostView::showMessage(const QString& text) {
    messages << text;
    calls << QStringLiteral("showMessage(%1)").arg(text);
}

bool RecordingHostView::askYesNo(const QString& text, const QString& title) {
    questions << title + u'|' + text;
    calls << QStringLiteral("askYesNo(%1,%2)").arg(text, title);
    if (whileAsking) {
        auto run = std::exchange(whileAsking, nullptr);
        run();
    }
    return answer;
}

}  // namespace kamiro::test
