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

// Both chat windows' right panel: a heading, 50 places in two columns of 25, each a button and a
// name box, the columns placed per window.
class ParticipantPanel {
  public:
    struct Columns {
        int buttonLeft[2];  // twips, first and second column
        int labelOffset;    // twips, button's left to name box's
    };

    // The host's buttons act on slots; a participant's only mark filled places.
    enum class Buttons { Act, Mark };

    // A place button's spoken name, by holder's name (empty while nobody holds it).
    using ButtonName = QString (*)(int place, const QString& name);

    ParticipantPanel(QWidget* content, const Columns& columns, Buttons buttons,
                     ButtonName buttonName);

    // Also names the button by it.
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
