// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace kamiro {

// The bottom panel of both chat windows: own name, a second value under it, the address, the
// status line, the ticker's frame and the input box. The windows differ only in the second
// value's caption and font, and in how far down the panel starts.
class BottomPanel {
  public:
    struct Second {
        QString caption;
        QFont font;
    };

    // Creates the panel with its contents in the window's client area.
    BottomPanel(QWidget* client, int topTwips, const Second& second);

    QLabel* ownNameLabel() const { return ownNameLabel_; }
    // The member count in the host window, the host's name in the participant window.
    QLabel* secondLabel() const { return secondLabel_; }
    QLabel* addressLabel() const { return addressLabel_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QLineEdit* inputBox() const { return inputBox_; }

  private:
    void buildTicker(QWidget* panel);

    QLabel* ownNameLabel_ = nullptr;
    QLabel* secondLabel_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLineEdit* inputBox_ = nullptr;
};

}  // namespace kamiro
