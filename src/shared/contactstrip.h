#pragma once

#include <QWidget>

#include "contactticker.h"

class QFrame;
class QLabel;
class QTimer;

namespace kamiro {

// The contact ticker as a window shows it: the frame's inner area, which clips the strip
// Picture14 sliding through it, and the timer Timer1 that moves the strip. The notice is
// printed into the strip's picture once; a tick only moves the strip, and only when that
// changes the pixel it shows at. Both the area and the strip paint opaque, so a move repaints
// nothing outside the frame's inner area.
class ContactStrip final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kInterval = 10;  // milliseconds

    // Covers the frame's inner area, leaving its border alone, prints the notice in the font
    // and starts the timer.
    ContactStrip(QFrame* frame, const QString& text, const QFont& font);

    const ContactTicker& ticker() const { return ticker_; }
    QLabel* strip() const { return picture14_; }

    // What a tick of Timer1 does.
    void tick();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void start(const QString& text);
    void place();

    ContactTicker ticker_;
    QLabel* picture14_;
    QTimer* timer1_;
};

}  // namespace kamiro
