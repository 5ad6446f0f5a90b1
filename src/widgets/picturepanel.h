// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace kamiro {

// A panel that shows a picture unscaled from its top-left corner, in its background colour wherever
// the picture does not reach.
class PicturePanel final : public QWidget {
  public:
    PicturePanel(const QImage& picture, const QColor& background, QWidget* parent);

    // The chat windows' background: 600 x 150, from pale blue at the top to full blue below.
    static QImage blueGradient();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    QColor background_;
};

}  // namespace kamiro
