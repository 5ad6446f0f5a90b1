// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "participantpanel.h"

#include <QLabel>
#include <QPushButton>

#include "accessiblerole.h"
#include "controlnames.h"
#include "controls.h"
#include "faces.h"
#include "layout.h"
#include "picturepanel.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

ParticipantPanel::ParticipantPanel(QWidget* client, const Columns& columns, Buttons buttons,
                                   ButtonName buttonName)
    : panel_(new PicturePanel(PicturePanel::blueGradient(), QColor(192, 255, 255), client)),
      buttonName_(buttonName) {
    using namespace layout;
    panel_->setObjectName(QLatin1String(controlNames::chatWindow::participantPanel));
    panel_->setGeometry(
        twips::rect(kParticipantPanelLeft, 0, kParticipantPanelWidth, kParticipantPanelHeight));

    auto* heading = new QLabel(texts::kParticipantsHeading, panel_);
    heading->setObjectName(QLatin1String(controlNames::chatWindow::participantsHeading));
    heading->setGeometry(twips::rect(0, 0, kParticipantPanelWidth, kFirstSlotTop));
    heading->setFont(faces::gothic(kHeadingPoints, true));
    heading->setAlignment(Qt::AlignCenter);

    for (int n = 1; n <= kSlotCount; ++n) {
        const int left = columns.buttonLeft[(n - 1) / kSlotRows];
        const int top = kFirstSlotTop + ((n - 1) % kSlotRows) * kSlotPitch;

        // The name box first, so that a button that reaches into the box beside it stays whole.
        auto* label = controls::valueBox(
            "", twips::rect(left + columns.labelOffset, top, kSlotNameWidth, kSlotNameHeight),
            faces::gothic(kSlotNamePoints, true), Qt::AlignCenter, panel_);
        label->setObjectName(controlNames::chatWindow::slotNameBox(n));
        label->setAccessibleName(texts::slotNameBoxName(n));
        names_[n] = label;

        auto* button = new QPushButton(panel_);
        if (buttons == Buttons::Mark) {
            // Looks like a button, and is a name in a place: the keyboard passes it by.
            accessibleRole::give(button, QAccessible::StaticText);
            button->setFocusPolicy(Qt::NoFocus);
        } else {
            button->setFocusPolicy(Qt::TabFocus);
        }
        button->setText(QString::number(n));
        button->setObjectName(controlNames::chatWindow::slotButton(n));
        button->setGeometry(twips::rect(left, top, kSlotButtonSize, kSlotButtonSize));
        button->setFont(
            faces::gothic(n <= kLargeNumberSlots ? kSlotNumberPoints : kSmallSlotNumberPoints));
        // The caption is a bare number: a screen reader says what the button is for instead.
        button->setAccessibleName(buttonName_(n, QString()));
        buttons_[n] = button;
    }
}

void ParticipantPanel::setName(int n, const QString& name) const {
    controls::showValue(names_.at(n), texts::shownName(name));
    buttons_.at(n)->setAccessibleName(buttonName_(n, name));
}

}  // namespace kamiro
