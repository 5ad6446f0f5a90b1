/*
 * Asks for the handle and port of a new server and passes both to the start_ callback when OK is
 * clicked. The callback's result alone decides whether the dialog closes, so checking the texts
 * and reporting errors are its caller's business.
 */
#include "form5.h"

#include <QLineEdit>
#include <QPushButton>

#include "controls.h"
#include "layout.h"
#include "texts.h"

namespace kamiro {

// 3465 by 1680 twips make 231 by 112 pixels. The callback is moved into start_ and must not be
// empty, since okClicked() calls it without a test.
Form5::Form5(Start start, QWidget* parent)
    : InputDialog("Form5", texts::kStartDialogTitle, 3465, 1680, parent), start_(std::move(start)) {
    using namespace layout;
    caption(texts::kHandleCaption, kFirstFieldTop);
    caption(texts::kPortCaption, kSecondFieldTop);
    text1_ = field("Text1", texts::kHandleCaption, kFirstFieldTop);
    text1_->setMaxLength(kHandleLimit);
    text2_ = field("Text2", texts::kPortCaption, kSecondFieldTop);
    QPushButton* command1 =
        controls::button("Command1", texts::kOk, buttonPlace(kOkLeft, kStartButtonsTop), this);
    QPushButton* command2 = controls::button("Command2", texts::kCancel,
                                             buttonPlace(kCancelLeft, kStartButtonsTop), this);

    setTabOrder(text1_, text2_);
    setTabOrder(text2_, command1);
    setTabOrder(command1, command2);
    text1_->setFocus(Qt::OtherFocusReason);

    connect(command1, &QPushButton::clicked, this, &Form5::okClicked);
    // Cancel ends the modal run without calling start_, so what was typed has no effect.
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
}

// On false nothing happens here: exec() goes on, and the fields keep their texts to be corrected.
void Form5::okClicked() {
    if (start_(text1_->text(), text2_->text())) {
        accept();
    }
}

}  // namespace kamiro
