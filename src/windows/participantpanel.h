// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>

#include "slotcount.h"

class QLabel;
class QPushButton;
class QWidget;

namespace kamiro {

// The right-hand panel of both chat windows: the heading and 50 numbered places in two
// columns of 25, each a small button with a name box to its right. The windows place the two
// columns a little differently, so the panel is told where they go.
class ParticipantPanel {
  public:
    struct Columns {
        int buttonLeft[2];  // twips, first and second column
        int labelOffset;    // twips from a button's left edge to its name box's
    };

    // The host's buttons act on their slots; a participant's only mark the places that are
    // filled, as names in their places.
    enum class Buttons { Act, Mark };

    // What a screen reader calls the button of a place, held by the participant of that name
    // (empty while nobody holds it).
    using ButtonName = QString (*)(int place, const QString& name);

    // Creates the panel with its places in the window's content area.
    ParticipantPanel(QWidget* content, const Columns& columns, Buttons buttons,
                     ButtonName buttonName);

    // Shows the participant's name in place n, and names the button by it.
    void setName(int n, const QString& name) const;

    QWidget* panel() const { return panel_; }
    // n runs from 1 to 50.
    QPushButton* button(int n) const { return buttons_.at(n); }
    QLabel* name(int n) const { return names_.at(n); }

  private:
    QWidget* panel_;
    ButtonName buttonName_;
    std::array<QPushButton*, kSlotCount + 1> buttons_{};
    std::array<QLabel*, kSlotCount + 1> names_{};
};

}  // namespace kamiro
