// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bottompanel.h"

#include <QLabel>
#include <QLineEdit>

#include "author.h"
#include "contactstrip.h"
#include "contactticker.h"
#include "controlnames.h"
#include "controls.h"
#include "faces.h"
#include "metrics.h"
#include "picturepanel.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

using controls::caption;
using controls::valueBox;
using faces::gothic;
namespace names = controlNames::chatWindow;

namespace {

// A caption over its value, as wide.
QRect captionPlace(int left, int top) {
    return twips::rect(left, top, metrics::kValueWidth, metrics::kCaptionHeight);
}

// The height is a parameter because the status box is taller than the other three; left edge and
// top pick the place in the grid.
QRect valuePlace(int left, int top, int height) {
    return twips::rect(left, top, metrics::kValueWidth, height);
}

}  // namespace

// Sets out two columns of two captioned values, own name over role value and address over status,
// then the ticker and the input box across the foot. BottomPanel is no widget itself: the widgets
// sit in a panel inside content, and the members are plain pointers for the accessors, valid only
// as long as those widgets live.
BottomPanel::BottomPanel(QWidget* content, int topTwips, const RoleValue& roleValue) {
    using namespace metrics;
    auto* panel = new PicturePanel(PicturePanel::blueGradient(), QColor(192, 255, 192), content);
    panel->setObjectName(QLatin1String(names::bottomPanel));
    panel->setGeometry(twips::rect(0, topTwips, kBottomPanelWidth, kBottomPanelHeight));

    QLabel* ownNameCaption = caption(names::ownNameCaption, texts::kOwnNameCaption,
                                     captionPlace(kLeftColumnLeft, kUpperCaptionTop), panel);
    ownNameLabel_ =
        valueBox(names::ownNameLabel, valuePlace(kLeftColumnLeft, kUpperValueTop, kValueHeight),
                 gothic(kLeftValuePoints, true), Qt::AlignCenter, panel);
    // The buddy ties the caption to its value: Qt's accessibility reports the caption as the label
    // of that widget. Each caption below is tied in the same way.
    ownNameCaption->setBuddy(ownNameLabel_);
    QLabel* roleValueCaption = caption(names::roleValueCaption, roleValue.caption,
                                       captionPlace(kLeftColumnLeft, kLowerCaptionTop), panel);
    // The font comes with the caption from the window; the other values have theirs fixed here.
    roleValueLabel_ =
        valueBox(names::roleValueLabel, valuePlace(kLeftColumnLeft, kLowerValueTop, kValueHeight),
                 roleValue.font, Qt::AlignCenter, panel);
    roleValueCaption->setBuddy(roleValueLabel_);

    QLabel* addressCaption = caption(names::addressCaption, texts::kOwnAddressCaption,
                                     captionPlace(kMiddleColumnLeft, kUpperCaptionTop), panel);
    addressLabel_ =
        valueBox(names::addressLabel, valuePlace(kMiddleColumnLeft, kUpperValueTop, kValueHeight),
                 gothic(kAddressPoints, true), Qt::AlignCenter, panel);
    addressCaption->setBuddy(addressLabel_);
    QLabel* statusCaption = caption(names::statusCaption, texts::kStatusCaption,
                                    captionPlace(kMiddleColumnLeft, kLowerCaptionTop), panel);
    statusLabel_ =
        valueBox(names::statusLabel, valuePlace(kMiddleColumnLeft, kLowerValueTop, kStatusHeight),
                 gothic(kStatusPoints), Qt::AlignLeft | Qt::AlignTop, panel);
    // A status longer than the box is wide continues on the next line, from the top left. What
    // exceeds the box's height is not shown.
    statusLabel_->setWordWrap(true);
    statusCaption->setBuddy(statusLabel_);

    buildTicker(panel);

    QLabel* inputCaption = caption(
        names::inputCaption, texts::kInputCaption,
        twips::rect(kLeftColumnLeft, kInputCaptionTop, kInputCaptionWidth, kCaptionHeight), panel);
    // Starts at the panel's left edge and takes its full width, while the caption above it keeps
    // to the left column.
    inputBox_ = controls::field(names::inputBox, texts::kInputName,
                                twips::rect(0, kInputTop, kBottomPanelWidth, kInputHeight), panel);
    inputBox_->setAccessibleDescription(texts::kInputDescription);
    // The caption is made before the box, so the two can only be tied once both exist.
    inputCaption->setBuddy(inputBox_);
}

// Caption, blue frame, strip inside.
void BottomPanel::buildTicker(QWidget* panel) {
    using namespace metrics;
    // Three pixels above the other captions: the frame starts right below, and the substitute
    // fonts' taller lines would run into its edge.
    QLabel* tickerCaption =
        caption(names::tickerCaption, texts::kContactCaption,
                twips::rect(kTickerCaptionLeft, 0, kTickerCaptionWidth, kTickerFrameTop), panel);
    // The caption starts at 0 and is kTickerFrameTop high, so it ends just where this frame
    // begins. Moving the frame by that constant resizes the caption with it.
    auto* frame = new QFrame(panel);
    tickerCaption->setBuddy(frame);
    frame->setObjectName(QLatin1String(names::tickerFrame));
    frame->setGeometry(
        twips::rect(kTickerFrameLeft, kTickerFrameTop, kTickerFrameWidth, kTickerFrameHeight));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Without this the frame would draw only its border and leave the blue set below unused.
    frame->setAutoFillBackground(true);
    // A copy with only the background replaced; the sunken border still takes its shades from the
    // theme's other colours.
    QPalette blue = frame->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    frame->setPalette(blue);
    // It slides by as a picture; screen readers get text.
    const QString spoken = texts::contactNoticeSpoken(Author::email(), Author::homePage());
    // The frame has no text of its own to be named by, so it takes the caption as its name and the
    // whole notice as its description.
    frame->setAccessibleName(texts::kContactCaption);
    frame->setAccessibleDescription(spoken);
    // The sliding text and the spoken one are built from the same address and home page but by
    // different functions, so a change to the contacts' wording has to be made in both.
    auto* strip =
        new ContactStrip(frame, ContactTicker::contactText(Author::email(), Author::homePage()),
                         gothic(kTickerPoints, true), {names::tickerStrip, names::tickerTimer});
    // The moving widget inside the frame gets the full notice as its name, so a reader that lands
    // on it rather than on the frame still has the contacts.
    strip->strip()->setAccessibleName(spoken);
}

}  // namespace kamiro
