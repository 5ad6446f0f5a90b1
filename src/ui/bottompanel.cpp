/*
 * Builds the lower part of a chat window on one PicturePanel and keeps plain pointers to the four
 * value labels and the input line, which the windows later fill through the accessors. The
 * constructor lays out the captioned values in two columns, calls buildTicker() for the moving
 * notice and ends with the input line. Places are given in twips relative to the panel, so a
 * window chooses only how far down the panel starts. The widgets hang in Qt's parent tree under
 * the client widget, so the pointers hold only as long as that widget lives.
 */
#include "bottompanel.h"

#include <QLabel>
#include <QLineEdit>

#include "author.h"
#include "contactstrip.h"
#include "contactticker.h"
#include "controls.h"
#include "layout.h"
#include "picturepanel.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

using controls::caption;
using controls::gothic;
using controls::valueBox;

namespace {

// A caption over its value, as wide as the value.
QRect captionPlace(int left, int top) {
    return twips::rect(left, top, layout::kValueWidth, layout::kCaptionHeight);
}

// The height is a parameter because the status box uses kStatusHeight while the other three values
// use kValueHeight.
QRect valuePlace(int left, int top, int height) {
    return twips::rect(left, top, layout::kValueWidth, height);
}

}  // namespace

// topTwips moves the panel as a whole: the children's coordinates count from the panel's own
// corner, so none of them has to be adapted to the window.
BottomPanel::BottomPanel(QWidget* client, int topTwips, const Second& second) {
    using namespace layout;
    auto* panel = new PicturePanel(PicturePanel::blueGradient(), QColor(192, 255, 192), client);
    panel->setObjectName(QStringLiteral("Picture9"));
    panel->setGeometry(twips::rect(0, topTwips, kBottomPanelWidth, kBottomPanelHeight));

    caption("Label6", texts::kOwnNameCaption, captionPlace(kLeftColumnLeft, kUpperCaptionTop),
            panel);
    label1_ = valueBox("Label1", texts::kOwnNameCaption,
                       valuePlace(kLeftColumnLeft, kUpperValueTop, kValueHeight),
                       gothic(kLeftValuePoints, true), Qt::AlignCenter, panel);
    caption("Label8", second.caption, captionPlace(kLeftColumnLeft, kLowerCaptionTop), panel);
    label2_ = valueBox("Label2", second.caption,
                       valuePlace(kLeftColumnLeft, kLowerValueTop, kValueHeight), second.font,
                       Qt::AlignCenter, panel);

    caption("Label9", texts::kOwnAddressCaption, captionPlace(kMiddleColumnLeft, kUpperCaptionTop),
            panel);
    label3_ = valueBox("Label3", texts::kOwnAddressCaption,
                       valuePlace(kMiddleColumnLeft, kUpperValueTop, kValueHeight),
                       gothic(kAddressPoints, true), Qt::AlignCenter, panel);
    caption("Label10", texts::kStatusCaption, captionPlace(kMiddleColumnLeft, kLowerCaptionTop),
            panel);
    label7_ = valueBox("Label7", texts::kStatusCaption,
                       valuePlace(kMiddleColumnLeft, kLowerValueTop, kStatusHeight),
                       gothic(kStatusPoints), Qt::AlignLeft | Qt::AlignTop, panel);
    // A QLabel keeps plain text on one line unless told to wrap, so a long status would be cut off
    // at the box's edge. Together with the top left alignment, further lines grow downwards.
    label7_->setWordWrap(true);

    buildTicker(panel);

    caption("Label11", texts::kInputCaption,
            twips::rect(kLeftColumnLeft, kInputCaptionTop, kInputCaptionWidth, kCaptionHeight),
            panel);
    // Unlike its caption, which starts at the left column, the input line begins at 0 and takes
    // the panel's full width.
    text1_ = controls::field("Text1", texts::kInputName,
                             twips::rect(0, kInputTop, kBottomPanelWidth, kInputHeight), panel);
    text1_->setAccessibleDescription(texts::kInputDescription);
}

// The contact ticker: its caption, its blue frame and, inside the frame, the sliding strip.
void BottomPanel::buildTicker(QWidget* panel) {
    using namespace layout;
    // Three pixels higher than the other captions: the frame starts right below it, and the
    // substitute fonts' taller lines would otherwise run into the frame's edge.
    caption("Label12", texts::kContactCaption,
            twips::rect(kTickerCaptionLeft, 0, kTickerCaptionWidth, kTickerFrameTop), panel);
    auto* picture13 = new QFrame(panel);
    picture13->setObjectName(QStringLiteral("Picture13"));
    // Geometry and frame style must both be set before the ContactStrip is made. Its constructor
    // reads contentsRect() once, takes that as its own area and centres the notice in it; a border
    // or size changed afterwards would leave the strip misplaced.
    picture13->setGeometry(
        twips::rect(kTickerFrameLeft, kTickerFrameTop, kTickerFrameWidth, kTickerFrameHeight));
    picture13->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picture13->setAutoFillBackground(true);
    // palette() gives a copy, so the new colour counts only after setPalette(). The Window role is
    // the one that the automatic background fill paints with.
    QPalette blue = picture13->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    picture13->setPalette(blue);
    // The notice slides by as a picture; a screen reader gets it as text.
    const QString spoken = texts::contactNoticeSpoken(Author::email(), Author::homePage());
    picture13->setAccessibleName(texts::kContactCaption);
    picture13->setAccessibleDescription(spoken);
    // The frame is the strip's parent and deletes it, so no member is needed. Nothing has to start
    // it either: its timer first runs from its show event.
    auto* strip =
        new ContactStrip(picture13, ContactTicker::contactText(Author::email(), Author::homePage()),
                         gothic(kTickerPoints, true));
    // The label inside the strip holds only a pixmap, so it has no text of its own to offer; it
    // gets the same wording as the frame's description.
    strip->strip()->setAccessibleName(spoken);
}

}  // namespace kamiro
