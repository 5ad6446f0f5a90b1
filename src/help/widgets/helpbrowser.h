// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

namespace kamiro {

// Shows the manual's pages, read from the help file (qthelp: addresses); outside links open in the
// desktop's browser.
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT

  public:
    HelpBrowser(const QHelpEngineCore& engine, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

  private:
    const QHelpEngineCore& engine_;
};

}  // namespace kamiro
