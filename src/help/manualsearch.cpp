// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "manualsearch.h"

#include <QRegularExpression>
#include <algorithm>

namespace kamiro {

namespace {

// Searches the manual's pages in memory, without an index, and returns copies of those that
// contain every word of the query, in any case. find splits the query, counts the hits on each
// page and sorts the results: pages with a word in the title first, then those with more hits.
// Ranked holds a page's index, so sorting moves small records and not whole pages.
struct Ranked {
    qsizetype index;
    bool inTitle;
    qsizetype count;
};

// Total hits of all words; 0 if any word is missing.
qsizetype countAll(const QString& text, const QStringList& words) {
    qsizetype total = 0;
    for (const QString& word : words) {
        const qsizetype count = text.count(word, Qt::CaseInsensitive);
        if (count == 0) {
            return 0;
        }
        total += count;
    }
    return total;
}

}  // namespace

ManualSearch::ManualSearch(QList<Page> pages) : pages_(std::move(pages)) {}

QStringList ManualSearch::words(const QString& query) {
    // Without the Unicode properties option, \s does not match the ideographic space U+3000, so it
    // is named.
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]+"));
    return query.split(blanks, Qt::SkipEmptyParts);
}

QList<ManualSearch::Page> ManualSearch::find(const QString& query) const {
    const QStringList wanted = words(query);
    if (wanted.isEmpty()) {
        return {};
    }
    QList<Ranked> ranked;
    for (qsizetype i = 0; i < pages_.size(); ++i) {
        const Page& page = pages_[i];
        // No word contains a line break, so none can match across the end of the title into the
        // text.
        const qsizetype count = countAll(page.title + u'\n' + page.text, wanted);
        if (count > 0) {
            const bool inTitle = std::any_of(wanted.begin(), wanted.end(), [&](const QString& w) {
                return page.title.contains(w, Qt::CaseInsensitive);
            });
            ranked.append({i, inTitle, count});
        }
    }
    // Stable, so equally ranked pages keep the order of pages_.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.inTitle != b.inTitle ? a.inTitle : a.count > b.count;
    });
    QList<Page> out;
    for (const Ranked& r : ranked) {
        out.append(pages_[r.index]);
    }
    return out;
}

}  // namespace kamiro
