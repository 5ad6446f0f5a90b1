// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

namespace kamiro {

// The chooser's title picture, drawn at start: large name, version line and author on blue.
class TitlePicture {
  public:
    static constexpr int kWidth = 210;
    static constexpr int kHeight = 130;

    static QImage draw(const QString& version, const QString& author);
};

}  // namespace kamiro
