#include "recordingclientview.h"

namespace kamiro::test {

namespace {
QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}
}  // namespace

void RecordingClientView::setPositionName(int n, const QString& text) {
    positionNames.at(n) = text;
    calls << QStringLiteral("setPositionName(%1,%2)").arg(n).arg(text);
}

void RecordingClientView::setPositionMarker(int n, bool on) {
    markers.at(n) = on;
    calls << QStringLiteral("setPositionMarker(%1,%2)").arg(n).arg(onOff(on));
}

void RecordingClientView::setOwnName(const QString& text) {
    ownName = text;
    calls << QStringLiteral("setOwnName(%1)").arg(text);
}

void RecordingClientView::setHostName(const QString& text) {
    hostName = text;
    calls << QStringLiteral("setHostName(%1)").arg(text);
}

void RecordingClientView::setStatus(const QString& text) {
    status = text;
    calls << QStringLiteral("setStatus(%1)").arg(text);
}

void RecordingClientView::setConnectItemEnabled(bool on) {
    connectItem = on;
    calls << QStringLiteral("setConnectItemEnabled(%1)").arg(onOff(on));
}

void RecordingClientView::setDisconnectItemEnabled(bool on) {
    disconnectItem = on;
    calls << QStringLiteral("setDisconnectItemEnabled(%1)").arg(onOff(on));
}

void RecordingClientView::setLogEnabled(bool on) {
    logEnabled = on;
    calls << QStringLiteral("setLogEnabled(%1)").arg(onOff(on));
}

void RecordingClientView::appendLogLine(const QString& text) {
    log << text;
    calls << QStringLiteral("appendLogLine(%1)").arg(text);
}

void RecordingClientView::clearLog() {
    log.clear();
    calls << QStringLiteral("clearLog()");
}

void RecordingClientView::clearInput() {
    ++inputClears;
    calls << QStringLiteral("clearInput()");
}

void RecordingClientView::playChatSound() {
    ++sounds;
    calls << QStringLiteral("playChatSound()");
}

void RecordingClientView::showMessage(const QString& text) {
    messages << text;
    calls << QStringLiteral("showMessage(%1)").arg(text);
}

bool RecordingClientView::askYesNo(const QString& text, const QString& title) {
    questions << title + u'|' + text;
    calls << QStringLiteral("askYesNo(%1,%2)").arg(text, title);
    if (whileAsking) {
        auto run = std::exchange(whileAsking, nullptr);
        run();
    }
    return answer;
}

void RecordingClientView::closeConnectDialog() {
    ++dialogCloses;
    calls << QStringLiteral("closeConnectDialog()");
}

QString RecordingClientView::panel() const {
    QStringList names;
    for (int n = 1; n <= kSlotCount; ++n) {
        names << positionNames.at(n);
    }
    return names.join(u'|');
}

}  // namespace kamiro::test
