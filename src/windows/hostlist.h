// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTreeView>

namespace kamiro {

// The list of the hosts found: a row for each, under a header of its columns, chosen whole and
// never edited. It tells the rows that the user chooses, with the mouse or the keys, apart from
// the rows that the selection moves to as the list changes under it, which choose nothing.
class HostList final : public QTreeView {
    Q_OBJECT

  public:
    explicit HostList(QWidget* parent);

  signals:
    // The user selected the row: a click, the arrow and page keys, Space.
    void chosen(int row);
    // The user took the row: Enter, or a double-click.
    void taken(int row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // The row selected, or -1.
    int selectedRow() const;
};

}  // namespace kamiro
