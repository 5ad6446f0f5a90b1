// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

namespace kamiro {

// A button that acts on the mouse alone: a press of any mouse button and the release of that
// same button, wherever the pointer is by then. Clicks, the keyboard and the accessibility
// press do not reach these two signals.
class PressButton final : public QPushButton {
    Q_OBJECT

  public:
    PressButton(const QString& text, QWidget* parent);

  signals:
    void mousePressed();
    void mouseReleased();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Qt::MouseButton held_ = Qt::NoButton;
};

}  // namespace kamiro
