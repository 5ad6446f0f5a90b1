// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dialogs.h"

namespace kamiro {

// The dialogs as Qt shows them.
class QtDialogs final : public Dialogs {
  public:
    void inform(QWidget* owner, const QString& text, const QString& title) override;
    bool ask(QWidget* owner, const QString& text, const QString& title) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override;
};

}  // namespace kamiro
