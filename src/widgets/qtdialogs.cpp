// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtdialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace kamiro {

// Answers the Dialogs calls with Qt's own boxes. Each is a local object run by exec(), so the call
// returns only once the box is closed, while the event loop keeps handling timers and other
// events.
void QtDialogs::inform(QWidget* owner, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
    // By default Qt guesses the format, and text that looks like markup would be shown as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogs::ask(QWidget* owner, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    // It may hold a participant's name: shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No.
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::saveFileName(QWidget* owner, const QString& title, const QString& filter,
                                const QString& defaultSuffix) {
    QFileDialog dialog(owner, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The save replaces the file unasked, never half written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // constFirst() below needs a list that is not empty, even after an accepted dialog.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QFont> QtDialogs::chooseFont(QWidget* owner, const QFont& initial) {
    QFontDialog dialog(initial, owner);
    if (dialog.exec() != QDialog::Accepted) {
        // Nothing rather than initial, so the caller can tell a cancel from choosing the same
        // font.
        return std::nullopt;
    }
    return dialog.selectedFont();
}

}  // namespace kamiro
