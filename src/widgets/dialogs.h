// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace kamiro {

// The windows' modal boxes and choosers, behind a seam so tests answer them without a modal loop.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // OK button only, no icon.
    virtual void inform(QWidget* owner, const QString& text, const QString& title) = 0;
    // Yes and No, question icon; true for Yes.
    virtual bool ask(QWidget* owner, const QString& text, const QString& title) = 0;
    // Empty if cancelled. A name typed without a suffix gets defaultSuffix.
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // Opens on initial; nothing if cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) = 0;
};

}  // namespace kamiro
