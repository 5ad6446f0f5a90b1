// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The one table of control object names, by role: readers of the window designs find controls by
// these, code and tests use the role names. tst_controlnames pins it.
namespace kamiro::controlNames {

// Named alike in both chat windows.
namespace chatWindow {
inline constexpr const char* log = "Text100";

inline constexpr const char* bottomPanel = "Picture9";
inline constexpr const char* ownNameCaption = "Label6";
inline constexpr const char* ownNameLabel = "Label1";
// Under own name: the member count (host) or the host's name (participant).
inline constexpr const char* roleValueCaption = "Label8";
inline constexpr const char* roleValueLabel = "Label2";
inline constexpr const char* addressCaption = "Label9";
inline constexpr const char* addressLabel = "Label3";
inline constexpr const char* statusCaption = "Label10";
inline constexpr const char* statusLabel = "Label7";
inline constexpr const char* tickerCaption = "Label12";
inline constexpr const char* tickerFrame = "Picture13";
// The sliding strip, and the timer that moves it.
inline constexpr const char* tickerStrip = "Picture14";
inline constexpr const char* tickerTimer = "Timer1";
inline constexpr const char* inputCaption = "Label11";
inline constexpr const char* inputBox = "Text1";

inline constexpr const char* participantPanel = "Picture1";
inline constexpr const char* participantsHeading = "Label5";
// Place n (1 to 50): its button and name box.
inline QString placeButton(int n) {
    return QStringLiteral("Command3_%1").arg(n);
}
inline QString placeNameBox(int n) {
    return QStringLiteral("Label4_%1").arg(n);
}

inline constexpr const char* connectionMenu = "setuzoku";
inline constexpr const char* connectionSeparator = "kkugiri";
inline constexpr const char* disconnectItem = "sedann";
inline constexpr const char* quitItem = "owari";
inline constexpr const char* fontItem = "fonnt";
inline constexpr const char* logMenu = "rogu";
inline constexpr const char* helpMenu = "herupu";
inline constexpr const char* helpItem = "kaisetu";
inline constexpr const char* helpSeparator = "kugiri1";
inline constexpr const char* aboutItem = "pajyonn";
}  // namespace chatWindow

// Where the chat windows differ. The log items swap names: the host's clear item is named as the
// participant's save.
namespace hostWindow {
inline constexpr const char* window = "Form1";
inline constexpr const char* startItem = "matu";
inline constexpr const char* saveItem = "hozonn";
inline constexpr const char* clearItem = "kuria";
inline constexpr const char* memberCountLabel = chatWindow::roleValueLabel;
}  // namespace hostWindow

namespace participantWindow {
inline constexpr const char* window = "Form6";
inline constexpr const char* connectItem = "suru";
inline constexpr const char* saveItem = "kuria";
inline constexpr const char* clearItem = "kria";
inline constexpr const char* hostNameLabel = chatWindow::roleValueLabel;
}  // namespace participantWindow

namespace startupChooser {
inline constexpr const char* window = "Form3";
inline constexpr const char* titlePicture = "Picture1";
inline constexpr const char* roleFrame = "Frame1";
inline constexpr const char* serverOption = "Option1";
inline constexpr const char* clientOption = "Option2";
inline constexpr const char* okButton = "Command2";
inline constexpr const char* quitButton = "Command1";
inline constexpr const char* helpButton = "Command3";
}  // namespace startupChooser

namespace connectDialog {
inline constexpr const char* window = "Form4";
inline constexpr const char* handleBox = "Text1";
inline constexpr const char* addressBox = "Text2";
inline constexpr const char* portBox = "Text3";
inline constexpr const char* okButton = "Command1";
inline constexpr const char* cancelButton = "Command2";
// The hosts found on the network, under the fields.
inline constexpr const char* hostListCaption = "hostListCaption";
inline constexpr const char* hostList = "hostList";
inline constexpr const char* discoveryStatus = "discoveryStatus";
}  // namespace connectDialog

namespace startServerDialog {
inline constexpr const char* window = "Form5";
inline constexpr const char* handleBox = "Text1";
inline constexpr const char* portBox = "Text2";
inline constexpr const char* okButton = "Command1";
inline constexpr const char* cancelButton = "Command2";
}  // namespace startServerDialog

namespace aboutBox {
inline constexpr const char* window = "Form8";
inline constexpr const char* picture = "Image1";
inline constexpr const char* programName = "Label1";
inline constexpr const char* version = "Label2";
inline constexpr const char* descriptionCaption = "Label3";
inline constexpr const char* description = "Label4";
inline constexpr const char* authorCaption = "Label5";
inline constexpr const char* authorName = "Label6";
inline constexpr const char* emailCaption = "Label7";
inline constexpr const char* email = "Label8";
inline constexpr const char* homePageCaption = "Label9";
inline constexpr const char* homePage = "Label10";
inline constexpr const char* rule = "Line1";
inline constexpr const char* notice = "lblDisclaimer";
inline constexpr const char* okButton = "Command1";
}  // namespace aboutBox

}  // namespace kamiro::controlNames
