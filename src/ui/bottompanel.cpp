#include "bottompanel.h"

#include <QLabel>
#include <QLineEdit>

#include "author.h"
#include "contactstrip.h"
#include "contactticker.h"
#include "controls.h"
#include "picturepanel.h"
#include "twips.h"

namespace kamiro {

using controls::caption;
using controls::gothic;
using controls::valueBox;

BottomPanel::BottomPanel(QWidget* client, int topTwips, const Second& second) {
    auto* panel = new PicturePanel(PicturePanel::blueGradient(), QColor(192, 255, 192), client);
    panel->setObjectName(QStringLiteral("Picture9"));
    panel->setGeometry(twips::rect(0, topTwips, 7080, 2015));

    caption("Label6", QStringLiteral("貴方の名前"), twips::rect(120, 45, 1695, 195), panel);
    label1_ = valueBox("Label1", twips::rect(120, 240, 1695, 330), gothic(12, true),
                       Qt::AlignCenter, panel);
    caption("Label8", second.caption, twips::rect(120, 630, 1695, 195), panel);
    label2_ =
        valueBox("Label2", twips::rect(120, 825, 1695, 330), second.font, Qt::AlignCenter, panel);

    caption("Label9", QStringLiteral("貴方のIPアドレス"), twips::rect(1920, 45, 1695, 195), panel);
    label3_ = valueBox("Label3", twips::rect(1920, 240, 1695, 330), gothic(9.75, true),
                       Qt::AlignCenter, panel);
    caption("Label10", QStringLiteral("接続状態"), twips::rect(1920, 630, 1695, 195), panel);
    label7_ = valueBox("Label7", twips::rect(1920, 825, 1695, 420), gothic(8.25),
                       Qt::AlignLeft | Qt::AlignTop, panel);
    label7_->setWordWrap(true);

    buildTicker(panel);

    caption("Label11", QStringLiteral("入力ボックス（Enterで送信します）"),
            twips::rect(120, 1335, 4000, 195), panel);
    text1_ = controls::field("Text1", twips::rect(0, 1530, 7080, 360), panel);
}

// The contact ticker: its caption, its blue frame and, inside the frame, the sliding strip.
void BottomPanel::buildTicker(QWidget* panel) {
    // Three pixels higher than the other captions: the frame starts right below it, and the
    // substitute fonts' taller lines would otherwise run into the frame's edge.
    caption("Label12", QStringLiteral("連絡先"), twips::rect(5100, 0, 900, 210), panel);
    auto* picture13 = new QFrame(panel);
    picture13->setObjectName(QStringLiteral("Picture13"));
    picture13->setGeometry(twips::rect(3800, 210, 3135, 1000));
    picture13->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picture13->setAutoFillBackground(true);
    QPalette blue = picture13->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    picture13->setPalette(blue);
    new ContactStrip(picture13, ContactTicker::contactText(Author::email(), Author::homePage()),
                     gothic(11.25, true));
}

}  // namespace kamiro
