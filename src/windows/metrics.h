// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// The windows' measurements that recur, and all of the parts that both chat windows share, in
// twips (twips::rect turns them into pixels), with the font sizes that go with them, in points.
// A window's own number that occurs once stays in its layout code, where it reads like the
// window's table of controls.
namespace kamiro::metrics {

// --- Both chat windows -------------------------------------------------------------------

// The chat log Text100 at the top left; the bottom panel Picture9 under it, as wide; the panel
// of 50 places Picture1 to the right of both.
constexpr int kLogWidth = 7080;
constexpr int kLogHeight = 4300;
constexpr int kBottomPanelWidth = kLogWidth;
constexpr int kBottomPanelHeight = 2015;
constexpr int kParticipantPanelLeft = kLogWidth;
constexpr int kParticipantPanelWidth = 2655;
constexpr int kParticipantPanelHeight = 6280;

// Where the two chat windows differ: the host's content area is a pixel smaller each way, and its
// bottom panel starts a pixel lower and reaches a little below the content area.
constexpr int kHostContentWidth = 9735;
constexpr int kHostContentHeight = 6270;
constexpr int kHostBottomTop = 4280;
constexpr int kParticipantContentWidth = 9750;
constexpr int kParticipantContentHeight = 6285;
constexpr int kParticipantBottomTop = 4260;

// The bottom panel's two columns of values, each value under its caption: own name and the
// second value on the left, the address and the status line in the middle.
constexpr int kLeftColumnLeft = 120;
constexpr int kMiddleColumnLeft = 1920;
constexpr int kValueWidth = 1695;  // the captions over the values too
constexpr int kCaptionHeight = 195;
constexpr int kUpperCaptionTop = 45;
constexpr int kUpperValueTop = kUpperCaptionTop + kCaptionHeight;
constexpr int kLowerCaptionTop = 630;
constexpr int kLowerValueTop = kLowerCaptionTop + kCaptionHeight;
constexpr int kValueHeight = 330;
constexpr int kStatusHeight = 420;  // two lines of text

// The input box along the panel's bottom edge, as wide as the panel, under its caption.
constexpr int kInputCaptionTop = 1335;
constexpr int kInputCaptionWidth = 4000;
constexpr int kInputTop = kInputCaptionTop + kCaptionHeight;
constexpr int kInputHeight = 360;

// The contact ticker's blue frame Picture13 at the panel's right, its caption "連絡先" in the
// band above it.
constexpr int kTickerFrameLeft = 3800;
constexpr int kTickerFrameTop = 210;
constexpr int kTickerFrameWidth = 3135;
constexpr int kTickerFrameHeight = 1000;
constexpr int kTickerCaptionLeft = 5100;
constexpr int kTickerCaptionWidth = 900;

// The panel of places: its heading in the band above the first row, then two columns of
// 25 rows, each a square numbered button Command3(n) with its name box Label4(n).
constexpr int kPlaceRows = 25;
constexpr int kFirstPlaceTop = 240;
constexpr int kPlacePitch = 240;
constexpr int kPlaceButtonSize = 255;
constexpr int kPlaceNameWidth = 1095;
constexpr int kPlaceNameHeight = 240;  // the rows' name boxes touch
// The host's name boxes start right after their buttons, and its second column ends at the
// panel's right edge; the two columns together are a little wider than the panel, so the second
// column's buttons cover the first column's name ends by a hair.
constexpr int kHostNameOffset = kPlaceButtonSize;
constexpr int kHostSecondColumnLeft = kParticipantPanelWidth - kPlaceButtonSize - kPlaceNameWidth;
// The participant's buttons reach a pixel into their name boxes.
constexpr int kParticipantNameOffset = 240;
constexpr int kParticipantSecondColumnLeft = 1320;

// Font sizes. Every caption of the chat windows, and of the input dialogs, is in the small one.
constexpr qreal kCaptionPoints = 8.25;
constexpr qreal kLeftValuePoints = 12;  // bold: own name, and the count or the host's name
constexpr qreal kAddressPoints = 9.75;  // bold
constexpr qreal kStatusPoints = 8.25;
constexpr qreal kTickerPoints = 11.25;    // bold, white on the blue strip
constexpr qreal kHeadingPoints = 9;       // bold: "参加者情報"
constexpr qreal kPlaceNamePoints = 9.75;  // bold
// The numbers of the first eight place buttons are larger than those of the rest.
constexpr int kLargeNumberPlaces = 8;
constexpr qreal kPlaceNumberPoints = 8.25;
constexpr qreal kSmallPlaceNumberPoints = 6;

// --- The input dialogs: start server and connect ------------------------------------------

// A field in each row, its caption in the room to its left; the two buttons under the fields,
// as wide together as a field.
constexpr int kFieldCaptionWidth = 1140;
constexpr int kFieldLeft = 1200;
constexpr int kFieldWidth = 2175;
constexpr int kFieldHeight = 375;  // the captions too
constexpr int kFirstFieldTop = 120;
constexpr int kSecondFieldTop = 600;
constexpr int kThirdFieldTop = 1080;
constexpr int kOkLeft = kFieldLeft;
constexpr int kCancelLeft = 2400;
constexpr int kDialogButtonWidth = 975;
constexpr int kButtonHeight = 495;  // the chooser's buttons too
constexpr int kStartButtonsTop = 1080;
constexpr int kConnectButtonsTop = 1680;

// The connect dialog: the fields and buttons at the top left, in 3495 × 2325 as they always
// were; under them, across a dialog made wider for it, the list of the hosts found under its
// caption, wide enough for the five columns of a host with a long address, and a line of up to
// three rows of text under the list that says why hosts cannot be found.
constexpr int kConnectFieldsWidth = 3495;
constexpr int kConnectFieldsHeight = 2325;
constexpr int kConnectDialogWidth = 5640;
constexpr int kHostListLeft = 120;
constexpr int kHostListWidth = kConnectDialogWidth - 2 * kHostListLeft;
constexpr int kHostListCaptionTop = kConnectFieldsHeight;
constexpr int kHostListCaptionHeight = 255;
constexpr int kHostListTop = kHostListCaptionTop + kHostListCaptionHeight;
constexpr int kHostListHeight = 1800;  // the header and five rows
// The list's columns: handle, machine, address, port, free places. Fixed, so that hosts that
// come and go do not have every row measured again.
constexpr int kHostListColumns[] = {1230, 1650, 1350, 600, 480};
constexpr int kDiscoveryStatusTop = kHostListTop + kHostListHeight + 60;
constexpr int kDiscoveryStatusHeight = 660;
constexpr int kConnectDialogHeight = kDiscoveryStatusTop + kDiscoveryStatusHeight + 120;

// --- The chooser ------------------------------------------------------------------------

// The title picture and the frame of the two roles side by side, the buttons under the frame
// from its left edge on.
constexpr int kChooserTop = 120;
constexpr int kRoleFrameLeft = 3240;
constexpr int kOptionLeft = 240;
constexpr int kOptionWidth = 2280;
constexpr int kOptionHeight = 330;
constexpr int kChooserButtonTop = 1560;
constexpr int kChooserButtonWidth = 855;  // "OK" and "終了"; "ヘルプ" is narrower

// --- The about box ----------------------------------------------------------------------

// The author's lines: a caption at the left, the value in a column of its own.
constexpr int kAboutCaptionLeft = 45;
constexpr int kAboutValueLeft = 1920;
constexpr int kAuthorNameTop = 1920;  // "製作者：" and the name beside it
constexpr int kAboutTextLeft = 40;    // the two wrapped texts
constexpr qreal kAboutCaptionPoints = 9.75;
constexpr qreal kAboutValuePoints = 12;  // the name and the e-mail address

}  // namespace kamiro::metrics
