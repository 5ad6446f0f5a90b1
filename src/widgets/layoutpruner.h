// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class QPlainTextEdit;
class QTextBlock;

namespace kamiro {

// Lets go of the text layouts of the blocks far from what a plain-text view shows.
//
// The view lays a block out when it paints it, scrolls past it or looks for it, and the block
// keeps that layout (some 400 bytes) as long as it lives: in a log whose lines are each painted
// as they come, every line would keep one. A layout is only a cache. The line count of each
// block, which the scroll bar and every position in the view are reckoned from, is kept by the
// document apart from it, and the view lays out again whatever block it needs.
//
// So the blocks the view may have laid out are noted after each look at it (the end of a frame,
// a scroll, a move of the caret), and soon after, outside the view's own work, the layouts of
// the noted blocks that are no longer near what it shows, near its caret or near the end are let
// go. A change that may have laid out every block (a new width, an edit before the end, a
// longest line that became shorter) notes them all, and they are gone through in slices so that
// input does not wait. A slow round through the whole document catches whatever else laid a
// block out.
class LayoutPruner final : public QObject {
  public:
    explicit LayoutPruner(QPlainTextEdit* view);

    // The view may have laid out the blocks near what it shows now.
    void noteShown();
    // It may have laid out any block.
    void noteAll();

    static bool holdsLayout(const QTextBlock& block);

    // Block numbers, both ends included.
    struct Range {
        int first;
        int last;
    };

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The view's walks reach two heights of it beyond what it shows, so a block within three
    // pages of what it shows, of its caret or of the end may be laid out again at any moment.
    std::vector<Range> nearShown() const;
    void contentsChanged(int from, int removed, int added);
    void prune();
    // Lets go of the layouts of the blocks in range and not in keep.
    void release(Range range, const std::vector<Range>& keep) const;
    qreal documentWidth() const;
    void schedule();

    // How long after a note the pass comes: one frame, so that a pass takes a frame's notes.
    static constexpr int kPassDelayMs = 16;
    // How many blocks one pass looks at, at most: a fraction of a millisecond.
    static constexpr int kBlocksPerPass = 16384;
    // How many blocks of the slow round each pass adds.
    static constexpr int kRoundBlocks = 256;
    // The fewest lines taken for a page, for a view not shown yet.
    static constexpr int kMinPageLines = 32;

    QPlainTextEdit* view_;
    // Ranges that may hold layouts: noted since the last pass, or left over from it.
    std::vector<Range> pending_;
    // What the last pass kept.
    std::vector<Range> kept_;
    // Where the slow round goes on.
    int round_ = 0;
    // The document's width at the last pass: it shrinks only where the view laid out every block.
    qreal width_ = 0;
    QTimer pass_;
};

}  // namespace kamiro
