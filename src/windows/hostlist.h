// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTreeView>

namespace kamiro {

// The hosts found, a row each, chosen whole, never edited. Only the user's choices choose: the
// selection moving as the list changes chooses nothing.
class HostList final : public QTreeView {
    Q_OBJECT

  public:
    explicit HostList(QWidget* parent);

  signals:
    // By a click, the arrow and page keys, or Space.
    void chosen(int row);
    // By Enter or a double-click.
    void taken(int row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // Or -1.
    int selectedRow() const;
};

}  // namespace kamiro
