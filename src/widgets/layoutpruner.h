// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class QPlainTextEdit;
class QTextBlock;

namespace kamiro {

// Frees the text layouts of blocks far from what a plain-text view shows.
//
// A block laid out for painting, scrolling or a search keeps its layout (some 400 bytes) for life;
// in a log painted line by line, every line would. A layout is only a cache: the line counts the
// scroll bar and view positions use are kept apart, and the view lays out again what it needs.
//
// So each look (frame end, scroll, caret move) notes the blocks it may have laid out, and soon
// after, outside the view's work, those not near the view, caret or end are freed. A change that
// may lay out every block (new width, edit before the end, longest line shortened) notes them all,
// handled in slices so input does not wait. A slow round through the document catches the rest.
class LayoutPruner final : public QObject {
  public:
    explicit LayoutPruner(QPlainTextEdit* view);

    // The view may have laid out the blocks near it.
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
    // The view's walks reach two view heights past what it shows, so blocks within three pages of
    // the view, caret or end may be laid out again any time.
    std::vector<Range> nearShown() const;
    void contentsChanged(int from, int removed, int added);
    void prune();
    // Frees layouts in range but not in keep.
    void release(Range range, const std::vector<Range>& keep) const;
    qreal documentWidth() const;
    void schedule();

    // One frame, so a pass takes a whole frame's notes.
    static constexpr int kPassDelayMs = 16;
    // Blocks per pass at most: under a millisecond.
    static constexpr int kBlocksPerPass = 16384;
    // Slow-round blocks each pass adds.
    static constexpr int kRoundBlocks = 256;
    // The least page size, for a view not shown yet.
    static constexpr int kMinPageLines = 32;

    QPlainTextEdit* view_;
    // May hold layouts: noted since, or left by, the last pass.
    std::vector<Range> pending_;
    // What the last pass kept.
    std::vector<Range> kept_;
    // Where the slow round resumes.
    int round_ = 0;
    // At the last pass. It shrinks only once the view has laid out every block.
    qreal width_ = 0;
    QTimer pass_;
};

}  // namespace kamiro
