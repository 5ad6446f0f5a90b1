// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "titlepicture.h"

#include <QLinearGradient>
#include <QPainter>

#include "faces.h"
#include "texts.h"

namespace kamiro {

namespace {

// Centred in band; the font shrinks until the line fits.
void line(QPainter& painter, const QRect& band, QFont font, const QString& text) {
    // Goes down in half points and stops at 6, so 30 points takes at most 48 steps. A text still
    // too wide at 6 is drawn at that size.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > band.width()) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    painter.setFont(font);
    painter.drawText(band, Qt::AlignCenter, text);
}

}  // namespace

QImage TitlePicture::draw(const QString& version, const QString& author) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, 0, kHeight);
    ground.setColorAt(0.0, QColor(0, 0, 160));
    ground.setColorAt(1.0, QColor(70, 130, 255));
    // A new QImage holds undefined pixels; this fill covers all of them, so it must come before
    // any other drawing.
    painter.fillRect(image.rect(), ground);

    // A thin rule under the name, inside the margins.
    painter.setPen(QColor(190, 215, 255));
    painter.drawLine(16, 70, kWidth - 16, 70);

    const int margin = 8;
    // 210 less 8 on either side leaves 194 pixels, the width each text is shrunk to.
    const int inner = kWidth - 2 * margin;
    painter.setPen(Qt::white);
    // The name's band spans 14 to 66 and so ends above the rule at 70; the version follows at 76
    // and the author at 100.
    line(painter, QRect(margin, 14, inner, 52), faces::face("Arial Black", 30, true),
         texts::kProgramName);
    painter.setPen(QColor(225, 235, 255));
    line(painter, QRect(margin, 76, inner, 20), faces::gothic(9),
         texts::titlePictureVersion(version));
    line(painter, QRect(margin, 100, inner, 20), faces::gothic(9, true), author);
    return image;
}

}  // namespace kamiro
