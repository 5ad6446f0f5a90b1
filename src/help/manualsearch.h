// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace kamiro {

// Finds the pages holding every word of a query. Japanese has no blanks between words, so a word
// matches anywhere, not only at word breaks.
class ManualSearch {
  public:
    struct Page {
        QUrl url;
        QString title;
        QString text;
    };

    explicit ManualSearch(QList<Page> pages);

    // Split at blanks, ideographic ones too.
    static QStringList words(const QString& query);
    // Those with a word in the title first, then by most hits; ties in the manual's order.
    QList<Page> find(const QString& query) const;

  private:
    QList<Page> pages_;
};

}  // namespace kamiro
