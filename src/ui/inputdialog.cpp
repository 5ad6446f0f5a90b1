#include "inputdialog.h"

#include <QKeyEvent>
#include <QLabel>

#include "controls.h"
#include "twips.h"

namespace kamiro {

InputDialog::InputDialog(const char* objectName, const QString& title, int widthTwips,
                         int heightTwips, QWidget* parent)
    : QDialog(parent, controls::fixedWindow(Qt::Dialog, false)) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(title);
    setFixedSize(twips::rect(0, 0, widthTwips, heightTwips).size());
}

// Captions in the small size of the chat windows' captions, so that the longer ones fit.
QLabel* InputDialog::caption(const QString& text, const QRect& place) {
    auto* label = new QLabel(text, this);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPointSizeF(8.25);
    label->setFont(font);
    return label;
}

void InputDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || controls::enterPressesFocusedButton(event->key(), this)) {
        event->accept();  // Esc closes nothing here
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kamiro
