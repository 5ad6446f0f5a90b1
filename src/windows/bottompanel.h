// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace kamiro {

// Both chat windows' bottom panel: own name, role value, address, status line, ticker and input
// box. The windows differ only in the role value's caption and font, and the panel's top.
class BottomPanel {
  public:
    // The host's member count, or the participant's host name.
    struct RoleValue {
        QString caption;
        QFont font;
    };

    BottomPanel(QWidget* content, int topTwips, const RoleValue& roleValue);

    QLabel* ownNameLabel() const { return ownNameLabel_; }
    QLabel* roleValueLabel() const { return roleValueLabel_; }
    QLabel* addressLabel() const { return addressLabel_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QLineEdit* inputBox() const { return inputBox_; }

  private:
    void buildTicker(QWidget* panel);

    QLabel* ownNameLabel_ = nullptr;
    QLabel* roleValueLabel_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLineEdit* inputBox_ = nullptr;
};

}  // namespace kamiro
