// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>
#include <variant>

namespace kamiro {

// A button whose press and release are two steps: a mouse button's press and its release wherever
// the pointer is, or Space's. Enter and click() (accessibility press, shortcut) do both at once.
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
    // What holds it down: nothing, a mouse button, or Space.
    using Holder = std::variant<std::monostate, Qt::MouseButton, Qt::Key>;

    void begin(Holder holder);
    void end(Holder holder);
    void pressAndRelease();

    Holder held_;
};

}  // namespace kamiro
