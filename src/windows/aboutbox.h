// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

namespace kamiro {

// The about box: name, version, purpose, author, contacts and a short notice on use. It never
// changes. OK and the close box close it.
class AboutBox final : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Modal and owned by no window; returns once closed. Socket events go on meanwhile.
    static void showAbout();

    // The address as shown: with a full-width at sign.
    static QString shownEmail(const QString& email);
};

}  // namespace kamiro
