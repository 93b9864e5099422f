#pragma once

#include "naming/FoldedName.h"
#include "platform/Prefetch.h"

#include <QStringView>

#include <vector>

// Items found by their folded names; the caller keeps the items and names each one through
// nameOf(item). Open addressing with the hashes inline, so that a look-up mostly reads one
// cache line and compares text only where hashes agree. The Where forms find items by any
// hash the caller computes and a match it tests, for keys other than folded names.
class FoldedTable {
public:
    void reserve(qsizetype count);
    bool isEmpty() const { return m_count == 0; }

    // Starts loading the slot where a look-up of key begins, for a look-up soon after.
    void prefetch(const FoldedKey& key) const {
        if (!m_slots.empty()) prefetchForRead(&m_slots[key.hash & m_mask]);
    }

    // The item whose name is fold-equal to name, else -1.
    template <typename NameOf>
    qsizetype find(QStringView name, const FoldedKey& key, NameOf nameOf) const {
        return findWhere(key.hash, [&](qsizetype item) { return foldedEqual(nameOf(item), name); });
    }

    // As find, but an absent name is added as item, and -1 returned.
    template <typename NameOf>
    qsizetype findOrAdd(QStringView name, const FoldedKey& key, qsizetype item, NameOf nameOf) {
        return findOrAddWhere(key.hash, item,
                              [&](qsizetype other) { return foldedEqual(nameOf(other), name); });
    }

    // The item of this hash that matches(item) accepts, else -1.
    template <typename Matches>
    qsizetype findWhere(quint32 hash, Matches matches) const {
        if (m_slots.empty()) return -1;
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.item < 0) return -1;
            if (slot.hash == hash && matches(slot.item)) return slot.item;
        }
    }

    // As findWhere, but when none matches, item is added under hash and -1 returned.
    template <typename Matches>
    qsizetype findOrAddWhere(quint32 hash, qsizetype item, Matches matches) {
        if (2 * (m_count + 1) > qsizetype(m_slots.size())) grow();
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            Slot& slot = m_slots[at];
            if (slot.item < 0) {
                slot = {hash, qint32(item)};
                ++m_count;
                return -1;
            }
            if (slot.hash == hash && matches(slot.item)) return slot.item;
        }
    }

private:
    // Small, so that more of the table stays in the cache: items are below 2^31.
    struct Slot {
        quint32 hash = 0;
        qint32 item = -1;
    };

    void grow();
    void rehash(size_t size);

    std::vector<Slot> m_slots;  // a power of two of them, at most half in use
    size_t m_mask = 0;
    qsizetype m_count = 0;
};
