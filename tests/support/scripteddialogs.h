// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QStringList>

#include "dialogs.h"

namespace kamiro::test {

// Dialogs that answer at once as set up, and keep what was shown.
class ScriptedDialogs final : public Dialogs {
  public:
    void inform(QWidget* owner, const QString& text, const QString& title) override;
    bool ask(QWidget* owner, const QString& text, const QString& title) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial) override;

    // Set up by the test.
    bool answer = true;             // to every question
    QString savePath;               // empty: the chooser is cancelled
    std::optional<QFont> fontPick;  // nothing: the chooser is cancelled

    // Read back by the test.
    QStringList informs;       // "title|text"
    QStringList questions;     // "title|text"
    QStringList saveChoosers;  // "title|filter|suffix"
    QList<QFont> fontChoosersOpenedWith;
};

}  // namespace kamiro::test
