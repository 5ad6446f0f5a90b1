// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace kamiro {

// Finds the manual's pages that hold every word of a query. Japanese is written without
// blanks between its words, so a word is found anywhere in the text, not only where blanks or
// punctuation set it apart.
class ManualSearch {
  public:
    struct Page {
        QUrl url;
        QString title;
        QString text;
    };

    explicit ManualSearch(QList<Page> pages);

    // The words of a query: what blanks, ideographic ones too, separate.
    static QStringList words(const QString& query);
    // The pages that hold every word, those with a word in their title first, then those where
    // the words come most often; in the manual's order where that is the same.
    QList<Page> find(const QString& query) const;

  private:
    QList<Page> pages_;
};

}  // namespace kamiro
