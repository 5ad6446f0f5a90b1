// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hostlist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kamiro {

HostList::HostList(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
}

// Enter stops here, or the dialog would press the button focused once the row is taken.
void HostList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (currentIndex().isValid()) {
            emit taken(currentIndex().row());
        }
        return;
    }
    const int before = selectedRow();
    QTreeView::keyPressEvent(event);
    if (const int now = selectedRow(); now >= 0 && now != before) {
        emit chosen(now);
    }
}

// A click re-chooses a chosen row: the user may have typed over what it filled in.
void HostList::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    if (const int now = selectedRow(); now >= 0) {
        emit chosen(now);
    }
}

void HostList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (const QModelIndex at = indexAt(event->position().toPoint()); at.isValid()) {
        emit taken(at.row());
    }
}

int HostList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace kamiro
