#pragma once

// The page window of the price look-up: ten positions over the pages, moved by blocks of
// ten and by a shift of single pages when the first or last position is chosen.

struct PriceQueryPager {
    static constexpr int kPositions = 10;

    long pageCount = 1; // at least 1
    long page = 1;      // on screen, 1-based
    int block = 1;
    int shift = 0;
    int blockCount = 1;

    void Reset();
    // Block count from the page count: page count / 10 rounded up.
    void UpdateBlockCount();
    long Base() const { return static_cast<long>(block) * 10 + shift - 10; }
    // The page shown at position 1 to 10.
    long PositionPage(int position) const;
    bool IsPositionVisible(int position, bool hasRows) const;
    bool IsPrevVisible(bool hasRows) const;
    bool IsNextVisible(bool hasRows) const;
    // The position that shows the current page; 0 when none does.
    int CurrentPosition() const;

    void OnPosition(int position);
    void OnPrev();
    void OnNext();
};
