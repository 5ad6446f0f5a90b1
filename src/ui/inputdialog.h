#pragma once

#include <QDialog>

class QLabel;

namespace kamiro {

// What the two input dialogs have alike: a fixed size, captions to the left of their fields,
// and no default or cancel button, so that Enter in a field and Esc press nothing.
class InputDialog : public QDialog {
    Q_OBJECT

  protected:
    InputDialog(const char* objectName, const QString& title, int widthTwips, int heightTwips,
                QWidget* parent);

    // A field's caption, right-aligned in the room left of the field.
    QLabel* caption(const QString& text, const QRect& place);

    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kamiro
