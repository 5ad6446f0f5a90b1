/*
 * Asks for handle, address and port and splits the OK button into two steps, one on pressing the
 * mouse and one on releasing it. The press hands over all three texts, and its result decides
 * whether the release does anything. Neither step closes the dialog: that is left to its owner, as
 * Form6::closeConnectDialog() does, while Cancel rejects it directly.
 */
#include "form4.h"

#include <QLineEdit>

#include "controls.h"
#include "layout.h"
#include "pressbutton.h"
#include "texts.h"

namespace kamiro {

// The size is in twips, 15 to a pixel: 3495 by 2325 gives 233 by 155 pixels.
Form4::Form4(Press press, Release release, QWidget* parent)
    : InputDialog("Form4", texts::kConnectDialogTitle, 3495, 2325, parent),
      press_(std::move(press)),
      release_(std::move(release)) {
    using namespace layout;
    caption(texts::kHandleCaption, kFirstFieldTop);
    caption(texts::kAddressCaption, kSecondFieldTop);
    caption(texts::kPortCaption, kThirdFieldTop);
    text1_ = field("Text1", texts::kHandleCaption, kFirstFieldTop);
    text1_->setMaxLength(kHandleLimit);
    text2_ = field("Text2", texts::kAddressCaption, kSecondFieldTop);
    text3_ = field("Text3", texts::kPortCaption, kThirdFieldTop);

    auto* command1 = new PressButton(texts::kOk, this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(buttonPlace(kOkLeft, kConnectButtonsTop));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press this one.
    command1->setAutoDefault(false);
    QPushButton* command2 = controls::button("Command2", texts::kCancel,
                                             buttonPlace(kCancelLeft, kConnectButtonsTop), this);

    // Handle, address, the two buttons, and the port last.
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, command1);
    setTabOrder(command1, command2);
    setTabOrder(command2, text3_);
    text1_->setFocus(Qt::OtherFocusReason);

    connect(command1, &PressButton::mousePressed, this, &Form4::pressed);
    connect(command1, &PressButton::mouseReleased, this, &Form4::released);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
}

// The result is overwritten on every press, so an earlier message does not block a later try. If
// the first press returns true, its release does nothing; if the next returns false, its release
// calls release_ with the handle.
void Form4::pressed() {
    pressShowedMessage_ = press_(text1_->text(), text2_->text(), text3_->text());
}

// After a message the dialog stays as it is, and the user presses again.
void Form4::released() {
    if (!pressShowedMessage_) {
        // The handle is read from the field again, not kept from the press.
        release_(text1_->text());
    }
}

}  // namespace kamiro
