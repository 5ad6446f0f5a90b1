// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace kamiro {

// A picture unscaled from the top left, on the background colour beyond it.
class PicturePanel final : public QWidget {
  public:
    PicturePanel(const QImage& picture, const QColor& background, QWidget* parent);

    // The chat windows' 600 x 150 ground, pale to full blue.
    static QImage blueGradient();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    QColor background_;
};

}  // namespace kamiro
