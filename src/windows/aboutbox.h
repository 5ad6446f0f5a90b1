// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

namespace kamiro {

// The about box: the program's name, version and purpose, who made it and how to reach them,
// and a short notice on its use. Nothing in it changes; OK and the close box close it.
class AboutBox final : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Shows a new about box, modal and owned by no window, and returns once it has closed;
    // socket events go on meanwhile.
    static void showAbout();

    // The author's e-mail address as the box shows it: with a full-width at sign.
    static QString shownEmail(const QString& email);
};

}  // namespace kamiro
