// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "aboutbox.h"

#include <QLabel>
#include <QPushButton>
#include <optional>

#include "author.h"
#include "controlnames.h"
#include "controls.h"
#include "faces.h"
#include "metrics.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

namespace {

namespace names = controlNames::aboutBox;

// Lays out a fixed-size dialog once, in the constructor, from small helpers that each make one
// child widget at a place given in twips. Single lines size themselves to their text, while longer
// texts wrap inside a given rectangle; both kinds come back as labels, so the caller can colour
// them afterwards. The dialog is the parent of everything made here and destroys it. Showing it
// needs no set-up: a local box runs modally and is gone when the call returns.
const QColor kBlue(0, 0, 255);

// Sized to its text; in the box's font unless one is given.
QLabel* autoLabel(const char* name, const QString& text, int left, int top, QWidget* parent,
                  const std::optional<QFont>& font = std::nullopt) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (font) {
        label->setFont(*font);
    }
    // Only the corner of the converted rectangle counts; the size comes from adjustSize().
    label->move(twips::rect(left, top, 0, 0).topLeft());
    // Measures with the label's current font, so the font has to be set before this.
    label->adjustSize();
    return label;
}

QLabel* wrapped(const char* name, const QString& text, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // The label keeps this size whatever the text, so a text that wraps to more lines than fit is
    // cut off.
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void paint(QLabel* label, const QColor& colour) {
    // Works on a copy, so the label's other colours stay as they are and nothing changes until
    // setPalette().
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The rule under the contacts, in button-shadow colour, running past the box's right edge.
void rule(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QLatin1String(names::rule));
    // The height in twips is zero; the adjustment adds one pixel at the bottom, without which
    // there would be nothing to see.
    line->setGeometry(twips::rect(0, 2880, 5520, 0).adjusted(0, 0, 0, 1));
    // A plain child widget does not paint its background unless asked; the Window colour set below
    // is what it fills with.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    line->setPalette(palette);
}

void picture(QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setObjectName(QLatin1String(names::picture));
    image->setGeometry(twips::rect(120, 80, 1350, 1200));
    // Shown at its own size, since the label does not scale its contents. If the resource cannot
    // be loaded, the label stays empty.
    image->setPixmap(QPixmap(QStringLiteral(":/pictures/about.jpg")));
    image->setAccessibleName(texts::kAboutPictureName);
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, controls::fixedWindow(Qt::Dialog, false)) {
    using namespace metrics;
    setObjectName(QLatin1String(names::window));
    setWindowTitle(texts::kAboutTitle);
    setFixedSize(twips::rect(0, 0, 5070, 3780).size());

    picture(this);
    autoLabel(names::programName, texts::kProgramName, 1560, 120, this, faces::gothic(21.75, true));
    autoLabel(names::version, texts::aboutVersion(Author::version()), 1630, 720, this,
              faces::gothic(9, true));
    autoLabel(names::descriptionCaption, texts::kAboutDescriptionCaption, 1680, 1080, this);
    wrapped(names::description, texts::kAboutDescription,
            twips::rect(kAboutTextLeft, 1320, 5055, 615), this);

    autoLabel(names::authorCaption, texts::kAuthorCaption, kAboutCaptionLeft, kAuthorNameTop, this,
              faces::gothic(kAboutCaptionPoints));
    autoLabel(names::authorName, Author::name(), kAboutValueLeft, kAuthorNameTop, this,
              faces::gothic(kAboutValuePoints));
    autoLabel(names::emailCaption, texts::kEmailCaption, kAboutCaptionLeft, 2205, this,
              faces::gothic(kAboutCaptionPoints));
    // autoLabel() hands back the label, so the contact can be coloured in the same statement.
    paint(autoLabel(names::email, shownEmail(Author::email()), kAboutValueLeft, 2175, this,
                    faces::gothic(kAboutValuePoints)),
          kBlue);
    autoLabel(names::homePageCaption, texts::kHomePageCaption, 0, 2520, this,
              faces::gothic(kAboutCaptionPoints));
    paint(autoLabel(names::homePage, Author::homePage(), kAboutValueLeft, 2490, this,
                    faces::gothic(11.25)),
          kBlue);
    rule(this);

    QLabel* notice = wrapped(names::notice, texts::kDisclaimer,
                             twips::rect(kAboutTextLeft, 3000, 3660, 795), this);
    notice->setToolTip(texts::kDisclaimerTip);
    // Set explicitly, so the notice does not follow the theme's text colour.
    paint(notice, Qt::black);

    QPushButton* okButton =
        controls::button(names::okButton, texts::kOk, twips::rect(3840, 3120, 1095, 375), this);
    // Enter and Esc close the box too.
    okButton->setDefault(true);
    // accept() ends the exec() in showAbout().
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    okButton->setFocus(Qt::OtherFocusReason);
    // Comes after the size is fixed, since centring depends on it.
    controls::centreOnScreen(this);
}

void AboutBox::showAbout() {
    AboutBox box;
    box.exec();
}

QString AboutBox::shownEmail(const QString& email) {
    // replace() changes the string it is called on, so it works on a copy: "name@host" gives
    // "name＠host" and the argument stays as it was.
    QString shown = email;
    return shown.replace(u'@', u'＠');
}

}  // namespace kamiro
