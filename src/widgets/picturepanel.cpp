// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picturepanel.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace kamiro {

// Shows a fixed picture over a plain background; blueGradient() draws one such picture in memory.
PicturePanel::PicturePanel(const QImage& picture, const QColor& background, QWidget* parent)
    : QWidget(parent), picture_(picture), background_(background) {
    // Qt no longer clears the area before a paint, so paintEvent() must fill the whole exposed
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage PicturePanel::blueGradient() {
    QImage image(600, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    // Runs straight down, as both x are 0; the stop at 0.6 falls on row 90 of 150.
    QLinearGradient gradient(0, 0, 0, image.height());
    // Pale for most of the height, so black captions read.
    gradient.setColorAt(0.0, QColor(236, 244, 255));
    gradient.setColorAt(0.6, QColor(150, 185, 255));
    gradient.setColorAt(1.0, QColor(0, 0, 255));
    painter.fillRect(image.rect(), gradient);
    return image;
}

void PicturePanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), background_);
    painter.drawImage(0, 0, picture_);
}

}  // namespace kamiro
