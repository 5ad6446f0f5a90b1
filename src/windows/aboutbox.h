// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

namespace kamiro {

// The fixed about box: name, version, purpose, author, contacts, a notice on use. OK or the close
// box closes it.
class AboutBox final : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Modal, ownerless; returns once closed, sockets running meanwhile.
    static void showAbout();

    // With a full-width at sign.
    static QString shownEmail(const QString& email);
};

}  // namespace kamiro
