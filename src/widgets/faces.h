// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The faces the windows are laid out for; the application maps them to installed fonts.
namespace kamiro::faces {

inline constexpr const char* kGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kKaisho = "HG正楷書体-PRO";

QFont face(const char* family, qreal points, bool bold = false);
QFont gothic(qreal points, bool bold = false);

}  // namespace kamiro::faces
