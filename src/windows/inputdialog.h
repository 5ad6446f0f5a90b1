// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kamiro {

// What the two input dialogs have alike: a fixed size, captions to the left of their fields,
// and no default or cancel button, so that Enter in a field and Esc press nothing.
class InputDialog : public QDialog {
    Q_OBJECT

  public:
    // The characters a handle may have, in both dialogs that ask for one.
    static constexpr int kHandleLimit = 8;

  protected:
    InputDialog(const char* objectName, const QString& title, int widthTwips, int heightTwips,
                QWidget* parent);

    // A field's caption, right-aligned in the room left of the field; top in twips.
    QLabel* caption(const QString& text, int top);
    // The field of the caption: named by it, and its buddy, so that a screen reader finds
    // the caption as what labels the field and says it once.
    QLineEdit* field(const char* name, QLabel* caption, int top);
    // One of the two buttons under the fields, at left and top in twips.
    static QRect buttonPlace(int left, int top);

    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kamiro
