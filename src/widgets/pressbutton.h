// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>
#include <variant>

namespace kamiro {

// A button whose press and release are two steps. The mouse: a press of any mouse button, and
// the release of that same button wherever the pointer is by then. Space: its press and its
// release. Enter and a click (the accessibility press, a shortcut) are a press followed at once
// by its release.
class PressButton final : public QPushButton {
    Q_OBJECT

  public:
    PressButton(const QString& text, QWidget* parent);

  signals:
    void pressStarted();
    void pressEnded();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    // What holds the button down: nothing, a mouse button or the Space key.
    using Holder = std::variant<std::monostate, Qt::MouseButton, Qt::Key>;

    void begin(Holder holder);
    void end(Holder holder);
    void pressAndRelease();

    Holder held_;
};

}  // namespace kamiro
