/*
 * Sizes the slot array that the look-ups probe, moving entries by their stored hashes so that no
 * name is read again.
 */
#include "naming/FoldedTable.h"

#include <algorithm>
#include <bit>
#include <utility>

void FoldedTable::reserve(qsizetype count) {
    // A count of 100 asks for 200 slots, which bit_ceil rounds to 256.
    if (2 * count > qsizetype(m_slots.size())) rehash(std::bit_ceil(size_t(2 * count)));
}

void FoldedTable::grow() {
    rehash(std::max<size_t>(16, 2 * m_slots.size()));
}

void FoldedTable::rehash(size_t size) {
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    m_mask = size - 1;
    for (const Slot& slot : old) {
        if (slot.item < 0) continue;
        size_t at = slot.hash & m_mask;
        while (m_slots[at].item >= 0) at = (at + 1) & m_mask;
        m_slots[at] = slot;
    }
}
