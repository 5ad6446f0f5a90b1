// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later
#include "layoutpruner.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
// A block's layout lives in the document's block data; public Qt can only free all of them, by a
// new layout.
#include <private/qtextdocument_p.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace kamiro {

namespace {

using Range = LayoutPruner::Range;

// Collects block ranges first and frees layouts later. Paints, caret moves, width changes and
// edits only add ranges to pending_ and start the single-shot timer pass_, whose timeout runs
// prune(). That walks a limited number of blocks, hands each range to release() together with the
// ranges to spare, and starts the timer again while anything is left. The layout pointer itself is
// reached through Qt's private block data.
const QTextBlockData* dataOf(const QTextBlock& block) {
    return QTextDocumentPrivate::get(block)->blockMap().fragment(block.fragmentIndex());
}

// Sorted, joined where they touch, cut to the blocks there are.
std::vector<Range> normalized(std::vector<Range> ranges, int blocks) {
    // With 100 blocks, {-96, 40}, {41, 50} and {90, INT_MAX} become {0, 50} and {90, 99}.
    for (Range& range : ranges) {
        range.first = std::max(range.first, 0);
        range.last = std::min(range.last, blocks - 1);
    }
    // A range wholly past the end is reversed by the cut, {200, 210} to {200, 99}, and goes here.
    std::erase_if(ranges, [](const Range& range) { return range.first > range.last; });
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.first < b.first; });
    std::vector<Range> joined;
    for (const Range& range : ranges) {
        if (!joined.empty() && range.first <= joined.back().last + 1) {
            joined.back().last = std::max(joined.back().last, range.last);
        } else {
            joined.push_back(range);
        }
    }
    return joined;
}

}  // namespace

LayoutPruner::LayoutPruner(QPlainTextEdit* view) : view_(view) {
    pass_.setSingleShot(true);
    pass_.setInterval(kPassDelayMs);
    connect(&pass_, &QTimer::timeout, view_, [this] { prune(); });
    connect(view_, &QPlainTextEdit::cursorPositionChanged, this, [this] { noteShown(); });
    connect(view_->document(), &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { contentsChanged(from, removed, added); });
    // A scroll area's paint events go to its viewport, not to the view itself.
    view_->viewport()->installEventFilter(this);
}

bool LayoutPruner::holdsLayout(const QTextBlock& block) {
    // An invalid block belongs to no document, so dataOf() must not be reached with one.
    return block.isValid() && dataOf(block)->layout != nullptr;
}

// No pass when the view shows only what the last pass kept and its longest line did not shrink (a
// blinking caret paints twice a second).
void LayoutPruner::noteShown() {
    const std::vector<Range> near = nearShown();
    // Each near range must fit inside a single kept one. That is enough, as kept_ is joined and no
    // two of its ranges touch.
    const bool kept = std::all_of(near.begin(), near.end(), [this](const Range& range) {
        return std::any_of(kept_.begin(), kept_.end(), [&](const Range& k) {
            return k.first <= range.first && range.last <= k.last;
        });
    });
    if (kept && pending_.empty() && documentWidth() >= width_) {
        return;
    }
    pending_.insert(pending_.end(), near.begin(), near.end());
    schedule();
}

void LayoutPruner::noteAll() {
    // Replaces the other notes, as this range covers them. INT_MAX is cut to the block count only
    // when the pass runs, so blocks added until then are included.
    pending_.assign(1, Range{0, INT_MAX});
    schedule();
}

// Painting lays out what is shown; every scroll paints. A new width lays out every block anew.
bool LayoutPruner::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        noteShown();
    } else if (event->type() == QEvent::Resize) {
        const auto* resize = static_cast<const QResizeEvent*>(event);
        if (resize->oldSize().width() != resize->size().width()) {
            noteAll();
        }
    }
    return false;
}

// Appending moves no block; other changes may move all blocks after them.
void LayoutPruner::contentsChanged(int from, int removed, int added) {
    // The character count includes the final paragraph separator. Adding 5 characters to a text of
    // 10 gives a count of 16, and 10 + 5 is 16 - 1, so that is an append.
    if (removed != 0 || from + added != view_->document()->characterCount() - 1) {
        noteAll();
    }
}

// Sorted and joined, as kept_ is.
std::vector<Range> LayoutPruner::nearShown() const {
    const QTextDocument* document = view_->document();
    const QScrollBar* bar = view_->verticalScrollBar();
    const int page = std::max(bar->pageStep(), kMinPageLines);
    const int margin = 3 * page;
    const int last = document->blockCount() - 1;
    const auto blockAtLine = [&](int line) {
        // The scroll bar counts lines, and a wrapped block has several, so lines are turned into
        // block numbers; a line past the end stands for the last block.
        const QTextBlock block = document->findBlockByLineNumber(line);
        return block.isValid() ? block.blockNumber() : last;
    };
    const int top = blockAtLine(bar->value());
    const int bottom = blockAtLine(bar->value() + page);
    const int caret = view_->textCursor().blockNumber();
    // With 1000 one-line blocks, a page of 32, the bar at 500 and the caret at the end, this gives
    // {404, 628} and {903, 999}.
    return normalized(
        {{top - margin, bottom + margin}, {caret - margin, caret + margin}, {last - margin, last}},
        last + 1);
}

void LayoutPruner::prune() {
    const int blocks = view_->document()->blockCount();
    const qreal width = documentWidth();
    if (width < width_) {
        pending_.push_back({0, INT_MAX});
    }
    width_ = width;
    // With 1000 blocks the round takes 0-255, 256-511, 512-767 and 768-999, then starts over. The
    // test also covers a document that has become shorter.
    if (round_ >= blocks) {
        round_ = 0;
    }
    pending_.push_back({round_, round_ + kRoundBlocks - 1});
    round_ += kRoundBlocks;
    // What was spared last time may be far from the view by now, so it is looked at again.
    pending_.insert(pending_.end(), kept_.begin(), kept_.end());

    const std::vector<Range> keep = nearShown();
    int budget = kBlocksPerPass;
    std::vector<Range> left;
    for (const Range& range : normalized(std::exchange(pending_, {}), blocks)) {
        if (budget == 0) {
            left.push_back(range);
            continue;
        }
        // The budget counts blocks walked, spared ones too. Of {0, 19999} this pass takes 0-16383
        // and leaves {16384, 19999} for the next.
        const int last = std::min(range.last, range.first + budget - 1);
        release({range.first, last}, keep);
        budget -= last - range.first + 1;
        if (last < range.last) {
            left.push_back({last + 1, range.last});
        }
    }
    pending_ = std::move(left);
    kept_ = keep;
    if (!pending_.empty()) {
        schedule();
    }
}

// A layout holding input method preedit text stays.
void LayoutPruner::release(Range range, const std::vector<Range>& keep) const {
    const QTextDocument* document = view_->document();
    // Both lists are sorted, so this only moves forward and one walk serves the whole range.
    auto kept = keep.begin();
    int number = range.first;
    QTextBlock block = document->findBlockByNumber(number);
    while (number <= range.last && block.isValid()) {
        while (kept != keep.end() && kept->last < number) {
            ++kept;
        }
        if (kept != keep.end() && kept->first <= number) {
            // Jumps over the spared blocks: for {0, 300} with {100, 200} kept, the walk goes from
            // 99 to 201.
            number = kept->last + 1;
            block = document->findBlockByNumber(number);
            continue;
        }
        const QTextBlockData* data = dataOf(block);
        // Preedit text is not in the document but only in the layout, and would be lost with it.
        if (data->layout != nullptr && data->layout->preeditAreaText().isEmpty()) {
            // The pointer must become null, as that is what makes Qt create a new layout on the
            // next use.
            delete std::exchange(data->layout, nullptr);
        }
        ++number;
        block = block.next();
    }
}

qreal LayoutPruner::documentWidth() const {
    return view_->document()->documentLayout()->documentSize().width();
}

void LayoutPruner::schedule() {
    // Starting a running timer would set it back, and steady notes could then put the pass off
    // without end.
    if (!pass_.isActive()) {
        pass_.start();
    }
}

}  // namespace kamiro
