// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// Recurring and shared measurements in twips (see twips::rect), font sizes in points. A number used
// once stays in its window's layout code, which reads like a table of controls.
namespace kamiro::metrics {

// --- Both chat windows -------------------------------------------------------------------

// Log Text100 top left, bottom panel Picture9 under it as wide, places' panel Picture1 right of
// both.
constexpr int kLogWidth = 7080;
constexpr int kLogHeight = 4300;
constexpr int kBottomPanelWidth = kLogWidth;
constexpr int kBottomPanelHeight = 2015;
constexpr int kParticipantPanelLeft = kLogWidth;
constexpr int kParticipantPanelWidth = 2655;
constexpr int kParticipantPanelHeight = 6280;

// The host's content area is a pixel smaller each way; its bottom panel starts a pixel lower and
// reaches a little below it.
constexpr int kHostContentWidth = 9735;
constexpr int kHostContentHeight = 6270;
constexpr int kHostBottomTop = 4280;
constexpr int kParticipantContentWidth = 9750;
constexpr int kParticipantContentHeight = 6285;
constexpr int kParticipantBottomTop = 4260;

// Bottom panel values under captions: own name and role value left, address and status middle.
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

// The input box along the panel's bottom, full width.
constexpr int kInputCaptionTop = 1335;
constexpr int kInputCaptionWidth = 4000;
constexpr int kInputTop = kInputCaptionTop + kCaptionHeight;
constexpr int kInputHeight = 360;

// The ticker frame Picture13 at the panel's right, its caption "連絡先" in the band above.
constexpr int kTickerFrameLeft = 3800;
constexpr int kTickerFrameTop = 210;
constexpr int kTickerFrameWidth = 3135;
constexpr int kTickerFrameHeight = 1000;
constexpr int kTickerCaptionLeft = 5100;
constexpr int kTickerCaptionWidth = 900;

// A heading over two columns of 25 places, each a square button Command3(n) and name box Label4(n).
constexpr int kPlaceRows = 25;
constexpr int kFirstPlaceTop = 240;
constexpr int kPlacePitch = 240;
constexpr int kPlaceButtonSize = 255;
constexpr int kPlaceNameWidth = 1095;
constexpr int kPlaceNameHeight = 240;  // the rows' name boxes touch
// The host's name boxes follow their buttons; its second column ends at the panel's edge. The
// columns overflow the panel a bit, so second-column buttons cover first-column name ends by a
// hair.
constexpr int kHostNameOffset = kPlaceButtonSize;
constexpr int kHostSecondColumnLeft = kParticipantPanelWidth - kPlaceButtonSize - kPlaceNameWidth;
// The participant's buttons reach a pixel into their name boxes.
constexpr int kParticipantNameOffset = 240;
constexpr int kParticipantSecondColumnLeft = 1320;

// Font sizes; all chat window and input dialog captions use the small one.
constexpr qreal kCaptionPoints = 8.25;
constexpr qreal kLeftValuePoints = 12;  // bold: own name, and the count or the host's name
constexpr qreal kAddressPoints = 9.75;  // bold
constexpr qreal kStatusPoints = 8.25;
constexpr qreal kTickerPoints = 11.25;    // bold, white on the blue strip
constexpr qreal kHeadingPoints = 9;       // bold: "参加者情報"
constexpr qreal kPlaceNamePoints = 9.75;  // bold
// Places 1 to 8 have larger numbers.
constexpr int kLargeNumberPlaces = 8;
constexpr qreal kPlaceNumberPoints = 8.25;
constexpr qreal kSmallPlaceNumberPoints = 6;

// --- The input dialogs: start server and connect ------------------------------------------

// A field a row, captioned to its left; the two buttons under them are together a field wide.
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

// The connect dialog: fields and buttons in 3495 × 2325 at the top left; under them, across the
// widened dialog, the captioned host list (five columns, a long address fits), then up to three
// lines saying why hosts cannot be found.
constexpr int kConnectFieldsWidth = 3495;
constexpr int kConnectFieldsHeight = 2325;
constexpr int kConnectDialogWidth = 5640;
constexpr int kHostListLeft = 120;
constexpr int kHostListWidth = kConnectDialogWidth - 2 * kHostListLeft;
constexpr int kHostListCaptionTop = kConnectFieldsHeight;
constexpr int kHostListCaptionHeight = 255;
constexpr int kHostListTop = kHostListCaptionTop + kHostListCaptionHeight;
constexpr int kHostListHeight = 1800;  // the header and five rows
// Handle, machine, address, port, free places; fixed, so hosts coming and going re-measure nothing.
constexpr int kHostListColumns[] = {1230, 1650, 1350, 600, 480};
constexpr int kDiscoveryStatusTop = kHostListTop + kHostListHeight + 60;
constexpr int kDiscoveryStatusHeight = 660;
constexpr int kConnectDialogHeight = kDiscoveryStatusTop + kDiscoveryStatusHeight + 120;

// --- The chooser ------------------------------------------------------------------------

// Title picture and role frame side by side; the buttons under the frame, from its left edge.
constexpr int kChooserTop = 120;
constexpr int kRoleFrameLeft = 3240;
constexpr int kOptionLeft = 240;
constexpr int kOptionWidth = 2280;
constexpr int kOptionHeight = 330;
constexpr int kChooserButtonTop = 1560;
constexpr int kChooserButtonWidth = 855;  // "OK" and "終了"; "ヘルプ" is narrower

// --- The about box ----------------------------------------------------------------------

// Author lines: caption at left, value in its own column.
constexpr int kAboutCaptionLeft = 45;
constexpr int kAboutValueLeft = 1920;
constexpr int kAuthorNameTop = 1920;  // "製作者：" and the name beside it
constexpr int kAboutTextLeft = 40;    // the two wrapped texts
constexpr qreal kAboutCaptionPoints = 9.75;
constexpr qreal kAboutValuePoints = 12;  // the name and the e-mail address

}  // namespace kamiro::metrics
