#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace kamiro {

// The start-server dialog: handle name and port. Its OK hands both texts to the host logic and
// closes only when listening has started; Cancel and the close box discard it.
class Form5 final : public QDialog {
    Q_OBJECT

  public:
    using Start = std::function<bool(const QString& handleText, const QString& portText)>;

    Form5(Start start, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void okClicked();

    Start start_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QPushButton* command1_;
    QPushButton* command2_;
};

}  // namespace kamiro
