#include "form4.h"

#include <QLineEdit>

#include "controls.h"
#include "pressbutton.h"
#include "twips.h"

namespace kamiro {

namespace {

constexpr int kHandleLimit = 8;

}  // namespace

Form4::Form4(Press press, Release release, QWidget* parent)
    : InputDialog("Form4", QStringLiteral("Serverに接続する"), 3495, 2325, parent),
      press_(std::move(press)),
      release_(std::move(release)) {
    caption(QStringLiteral("ハンドルネーム"), twips::rect(0, 120, 1140, 375));
    caption(QStringLiteral("IPアドレス"), twips::rect(0, 600, 1140, 375));
    caption(QStringLiteral("ポート番号"), twips::rect(0, 1080, 1140, 375));
    text1_ = controls::field("Text1", twips::rect(1200, 120, 2175, 375), this);
    text1_->setMaxLength(kHandleLimit);
    text2_ = controls::field("Text2", twips::rect(1200, 600, 2175, 375), this);
    text3_ = controls::field("Text3", twips::rect(1200, 1080, 2175, 375), this);

    auto* command1 = new PressButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twips::rect(1200, 1680, 975, 495));
    command1->setAutoDefault(false);
    QPushButton* command2 = controls::button("Command2", QStringLiteral("キャンセル"),
                                             twips::rect(2400, 1680, 975, 495), this);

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

void Form4::pressed() {
    pressShowedMessage_ = press_(text1_->text(), text2_->text(), text3_->text());
}

// After a message the dialog stays as it is, and the user presses again.
void Form4::released() {
    if (!pressShowedMessage_) {
        release_(text1_->text());
    }
}

}  // namespace kamiro
