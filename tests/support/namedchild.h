// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

namespace kamiro::test {

// The parent's child of that name, which the test needs. A missing one ends the run at once, named,
// not later on a null pointer.
template <typename T>
T* namedChild(const QObject& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no %s", qPrintable(name));
    }
    return child;
}

}  // namespace kamiro::test
