#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace kamiro {

// The bottom panel of both chat windows: own name, a second value under it, the address, the
// status line, the ticker's frame and the input box. The windows differ only in the second
// value's caption and font, and in how far down the panel starts.
class BottomPanel {
  public:
    struct Second {
        QString caption;
        QFont font;
    };

    // Creates the panel (Picture9) with its contents in the window's client area.
    BottomPanel(QWidget* client, int topTwips, const Second& second);

    QLabel* ownName() const { return label1_; }
    QLabel* second() const { return label2_; }
    QLabel* address() const { return label3_; }
    QLabel* status() const { return label7_; }
    QLineEdit* input() const { return text1_; }

  private:
    void buildTicker(QWidget* panel);

    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label7_ = nullptr;
    QLineEdit* text1_ = nullptr;
};

}  // namespace kamiro
