// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kamiro {

// Both input dialogs: fixed size, captions left of fields, no default or cancel button (Enter in a
// field and Esc press nothing).
class InputDialog : public QDialog {
    Q_OBJECT

  public:
    // A handle's characters, in both dialogs.
    static constexpr int kHandleLimit = 8;

  protected:
    InputDialog(const char* objectName, const QString& title, int widthTwips, int heightTwips,
                QWidget* parent);

    // Right-aligned left of the field; top in twips.
    QLabel* caption(const QString& text, int top);
    // Named by the caption and its buddy, so screen readers say the caption once, as its label.
    QLineEdit* field(const char* name, QLabel* caption, int top);
    // A button under the fields; left and top in twips.
    static QRect buttonPlace(int left, int top);

    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kamiro
