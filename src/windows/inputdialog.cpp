// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "inputdialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "controls.h"
#include "metrics.h"
#include "twips.h"

namespace kamiro {

// Gives the input dialogs their fixed frame, their captioned fields and their handling of Enter
// and Esc. A subclass passes its size in twips, then calls caption() before field(), since the
// field takes its spoken name from the finished caption. Labels and edits are children of the
// dialog, which deletes them.
InputDialog::InputDialog(const char* objectName, const QString& title, int widthTwips,
                         int heightTwips, QWidget* parent)
    : QDialog(parent, controls::fixedWindow(Qt::Dialog, false)) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(title);
    setFixedSize(twips::rect(0, 0, widthTwips, heightTwips).size());
}

// In the chat windows' small caption size, so long captions fit.
QLabel* InputDialog::caption(const QString& text, int top) {
    auto* label = new QLabel(text, this);
    label->setGeometry(twips::rect(0, top, metrics::kFieldCaptionWidth, metrics::kFieldHeight));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPointSizeF(metrics::kCaptionPoints);
    label->setFont(font);
    return label;
}

QLineEdit* InputDialog::field(const char* name, QLabel* caption, int top) {
    QLineEdit* edit = controls::field(
        name, caption->text(),
        twips::rect(metrics::kFieldLeft, top, metrics::kFieldWidth, metrics::kFieldHeight), this);
    caption->setBuddy(edit);
    return edit;
}

QRect InputDialog::buttonPlace(int left, int top) {
    // With kOkLeft 1200 and kCancelLeft 2400, the second button ends at 2400 + 975 = 3375, level
    // with the fields' right edge at 1200 + 2175.
    return twips::rect(left, top, metrics::kDialogButtonWidth, metrics::kButtonHeight);
}

void InputDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Esc, so the key is stopped before reaching it. Enter counts as
    // handled even when no button has the focus, so in a field it does nothing.
    if (event->key() == Qt::Key_Escape || controls::enterPressesFocusedButton(event->key(), this)) {
        event->accept();  // Esc closes nothing here
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kamiro
