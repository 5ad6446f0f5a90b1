/*
 * Fills the participant panel with a heading and one name box and one numbered button per slot, in
 * two columns of 25 rows. The window's Columns give the left edges; the rows are the same in both
 * windows. Boxes and buttons are kept under their slot number, counted from 1.
 */
#include "participantpanel.h"

#include <QLabel>
#include <QPushButton>

#include "controls.h"
#include "picturepanel.h"
#include "twips.h"

namespace kamiro {

namespace {

constexpr int kRows = 25;
// In twips, 16 pixels. The buttons are 255 high, one pixel more, so each reaches into the row
// below, where the later widgets lie on top.
constexpr int kPitch = 240;

}  // namespace

ParticipantPanel::ParticipantPanel(QWidget* client, const Columns& columns)
    : panel_(new PicturePanel(PicturePanel::blueGradient(), QColor(192, 255, 255), client)) {
    panel_->setObjectName(QStringLiteral("Picture1"));
    panel_->setGeometry(twips::rect(7080, 0, 2655, 6280));

    auto* heading = new QLabel(QStringLiteral("参加者情報"), panel_);
    heading->setObjectName(QStringLiteral("Label5"));
    heading->setGeometry(twips::rect(0, 0, 2655, 240));
    heading->setFont(controls::gothic(9, true));
    heading->setAlignment(Qt::AlignCenter);

    for (int n = 1; n <= kSlotCount; ++n) {
        // Slot 25 gives column 0 and row 24, so its top is 240 + 24 * 240 = 6000; slot 26 gives
        // column 1 and row 0, back at 240, just under the heading. buttonLeft is used with two
        // entries, so more than 50 slots would read past them.
        const int left = columns.buttonLeft[(n - 1) / kRows];
        const int top = kPitch + ((n - 1) % kRows) * kPitch;

        // The name box first, so that a button that reaches into the box beside it stays whole.
        auto* label =
            controls::valueBox("", twips::rect(left + columns.labelOffset, top, 1095, 240),
                               controls::gothic(9.75, true), Qt::AlignCenter, panel_);
        label->setObjectName(QStringLiteral("Label4_%1").arg(n));
        names_[n] = label;

        auto* button = new QPushButton(QString::number(n), panel_);
        button->setObjectName(QStringLiteral("Command3_%1").arg(n));
        button->setGeometry(twips::rect(left, top, 255, 255));
        button->setFont(controls::gothic(n <= 8 ? 8.25 : 6));
        // Reached by Tab only: a click on a slot leaves the keyboard focus where it was, for
        // instance in the input line.
        button->setFocusPolicy(Qt::TabFocus);
        buttons_[n] = button;
    }
}

}  // namespace kamiro
