// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QRadioButton;

namespace kamiro {

class Dialogs;

// The start-up chooser: title picture, two roles, OK, quit and help. It reports the choice; its
// owner acts on it.
class StartupChooser final : public QWidget {
    Q_OBJECT

  public:
    enum class Role { Host, Participant };

    explicit StartupChooser(Dialogs& dialogs, QWidget* parent = nullptr);

    // The question box over this window.
    bool askYesNo(const QString& text, const QString& title);

  signals:
    // On OK; the chooser closes right after.
    void roleChosen(StartupChooser::Role role);
    // "終了".
    void quitRequested(const QString& title);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void okClicked();

    Dialogs& dialogs_;
    QRadioButton* serverOption_;
};

}  // namespace kamiro
