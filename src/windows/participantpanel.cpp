// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "participantpanel.h"

#include <QLabel>
#include <QPushButton>

#include "accessiblerole.h"
#include "controlnames.h"
#include "controls.h"
#include "faces.h"
#include "metrics.h"
#include "picturepanel.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

// Lays out the whole panel once, in the constructor. The widgets are Qt children of panel_, itself
// a child of content, so Qt deletes them and this object only keeps pointers, which go stale once
// content is gone. Afterwards setName changes what a place shows and says, while callers reach a
// place's button or box by its number. The naming function is kept because a button's spoken name
// is built again at each change of name.
ParticipantPanel::ParticipantPanel(QWidget* content, const Columns& columns, Buttons buttons,
                                   ButtonName buttonName)
    : panel_(new PicturePanel(PicturePanel::blueGradient(), QColor(192, 255, 255), content)),
      buttonName_(buttonName) {
    using namespace metrics;
    panel_->setObjectName(QLatin1String(controlNames::chatWindow::participantPanel));
    panel_->setGeometry(
        twips::rect(kParticipantPanelLeft, 0, kParticipantPanelWidth, kParticipantPanelHeight));

    auto* heading = new QLabel(texts::kParticipantsHeading, panel_);
    heading->setObjectName(QLatin1String(controlNames::chatWindow::participantsHeading));
    heading->setGeometry(twips::rect(0, 0, kParticipantPanelWidth, kFirstPlaceTop));
    heading->setFont(faces::gothic(kHeadingPoints, true));
    heading->setAlignment(Qt::AlignCenter);

    for (int n = 1; n <= kSlotCount; ++n) {
        // Places run down the first column, then the second: with 25 rows, place 27 gives 26 / 25
        // = column 1 and 26 % 25 = row 1.
        const int left = columns.buttonLeft[(n - 1) / kPlaceRows];
        const int top = kFirstPlaceTop + ((n - 1) % kPlaceRows) * kPlacePitch;

        // Box first, so a button reaching into it stays whole.
        auto* label = controls::valueBox(
            "", twips::rect(left + columns.labelOffset, top, kPlaceNameWidth, kPlaceNameHeight),
            faces::gothic(kPlaceNamePoints, true), Qt::AlignCenter, panel_);
        label->setObjectName(controlNames::chatWindow::placeNameBox(n));
        label->setAccessibleName(texts::placeNameBoxName(n));
        // Stored under the place number itself, so element 0 stays null and at() throws above
        // kSlotCount.
        names_[n] = label;

        auto* button = new QPushButton(panel_);
        if (buttons == Buttons::Mark) {
            // Looks like a button, reads as text; Tab passes it by.
            accessibleRole::give(button, QAccessible::StaticText);
            button->setFocusPolicy(Qt::NoFocus);
        } else {
            // Tab reaches the button, but a mouse click leaves the keyboard focus where it was.
            button->setFocusPolicy(Qt::TabFocus);
        }
        button->setText(QString::number(n));
        button->setObjectName(controlNames::chatWindow::placeButton(n));
        button->setGeometry(twips::rect(left, top, kPlaceButtonSize, kPlaceButtonSize));
        button->setFont(
            faces::gothic(n <= kLargeNumberPlaces ? kPlaceNumberPoints : kSmallPlaceNumberPoints));
        // The caption is a bare number, so name its use.
        button->setAccessibleName(buttonName_(n, QString()));
        buttons_[n] = button;
    }
}

void ParticipantPanel::setName(int n, const QString& name) const {
    // The box gets the name as shownName renders it, the button's spoken name is built from the
    // name as given.
    controls::showValue(names_.at(n), texts::shownName(name));
    buttons_.at(n)->setAccessibleName(buttonName_(n, name));
}

}  // namespace kamiro
