// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace kamiro {

// The modal boxes and choosers that the windows show, behind one seam so that a test can answer
// them without a modal loop.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A message with an OK button only and no icon.
    virtual void inform(QWidget* owner, const QString& text, const QString& title) = 0;
    // A question with Yes and No and the question icon; true for Yes.
    virtual bool ask(QWidget* owner, const QString& text, const QString& title) = 0;
    // A save-file chooser; the chosen path, or empty when cancelled. A name typed without a
    // suffix gets defaultSuffix.
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // A font chooser opened on initial; the chosen font, or nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) = 0;
};

}  // namespace kamiro
