/*
 * Holds a window of ten page numbers starting at Base() + 1; block moves it by ten pages and shift
 * by one. Choosing the first or last position also slides the window by a page, so that the chosen
 * page keeps a neighbour on that side. UpdateBlockCount has to run after pageCount changes,
 * because OnNext and IsNextVisible work from blockCount.
 */
#include "PriceQueryPager.h"

#include <algorithm>

void PriceQueryPager::Reset() {
    pageCount = 1;
    page = 1;
    block = 1;
    shift = 0;
    blockCount = 1;
}

void PriceQueryPager::UpdateBlockCount() {
    blockCount = static_cast<int>((std::max(pageCount, 1L) + 9) / 10);
}

long PriceQueryPager::PositionPage(int position) const {
    // The cap matters near the end: with 25 pages, block 3 and shift 5, Base() is 25 and the first
    // button reads 25, not 26.
    if (position == 1) {
        return std::min(pageCount, Base() + 1);
    }
    return Base() + position;
}

bool PriceQueryPager::IsPositionVisible(int position, bool hasRows) const {
    if (!hasRows) {
        return false;
    }
    return position == 1 || pageCount >= Base() + position;
}

bool PriceQueryPager::IsPrevVisible(bool hasRows) const {
    return hasRows && (block > 1 || page != 1);
}

bool PriceQueryPager::IsNextVisible(bool hasRows) const {
    return hasRows && block < blockCount;
}

int PriceQueryPager::CurrentPosition() const {
    for (int position = 1; position <= kPositions; ++position) {
        if (IsPositionVisible(position, true) && PositionPage(position) == page) {
            return position;
        }
    }
    return 0;
}

void PriceQueryPager::OnPosition(int position) {
    if (position < 1 || position > kPositions) {
        return;
    }
    page = Base() + position;
    if (position == 1 && page > 1) {
        // Ten shifts equal one block: block 3 with shift -10 and block 2 with shift 0 both give
        // Base() 10, so the window stays put.
        if (--shift < -9) {
            --block;
            shift = 0;
        }
    } else if (position == kPositions && page < pageCount) {
        if (++shift > 9) {
            ++block;
            shift = 0;
        }
    }
    page = std::clamp(page, 1L, std::max(pageCount, 1L));
}

void PriceQueryPager::OnPrev() {
    --block;
    // This is Base() + 2 of the new window: from block 3, shift 0 it leads to page 12.
    page = static_cast<long>(block) * 10 + shift - 8;
    if (page <= 1) {
        block = 1;
        shift = 0;
        page = 1;
    }
}

void PriceQueryPager::OnNext() {
    block = std::min(block + 1, blockCount);
    page = std::min(static_cast<long>(block) * 10 + shift - 8, pageCount);
}
