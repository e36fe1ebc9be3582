/*
 * Keeps distinct byte keys end to end in one string, each given the next number on its first add,
 * with an open-addressing table of (hash, number) slots for lookup. add() grows the table before
 * it can pass half full, so the linear probe in slotOf always reaches an empty slot. find() and
 * add() share that probe. places() ranks the numbers by their keys' byte order.
 */
#include "ByteKeys.h"

#include <algorithm>
#include <cstring>

std::uint32_t ByteKeys::hashOf(QByteArrayView key) {
    // FNV-1a, folded to 32 bits; keys here are short codes and dates.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : key) {
        h ^= std::uint8_t(c);
        h *= 1099511628211ull;
    }
    // Folding the high half into the low keeps those bits in the slot index, which uses only the
    // low bits.
    return std::uint32_t(h ^ (h >> 32));
}

size_t ByteKeys::slotOf(QByteArrayView key, std::uint32_t hash) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& s = m_slots[at];
        // An empty slot ends the probe: for find() it means absent, for add() it is where the key
        // goes.
        if (s.number < 0) return at;
        // The stored hash is compared first, so memcmp runs only on a likely match.
        if (s.hash == hash && m_lengths[size_t(s.number)] == std::uint32_t(key.size()) &&
            std::memcmp(m_bytes.data() + m_starts[size_t(s.number)], key.data(), size_t(key.size())) == 0)
            return at;
    }
}

int ByteKeys::find(QByteArrayView key) const {
    if (m_slots.empty()) return -1;
    return m_slots[slotOf(key, hashOf(key))].number;
}

int ByteKeys::add(QByteArrayView key, bool* added) {
    // Counts the key about to be added: with 31 keys in 64 slots, 2 × 32 = 64 does not grow; the
    // 33rd add gives 66 > 64 and grows to 128. An empty table grows to 64 at once. A key already
    // present still triggers the check.
    if (2 * (m_starts.size() + 1) > m_slots.size()) grow();
    const std::uint32_t hash = hashOf(key);
    Slot& slot = m_slots[slotOf(key, hash)];
    if (added) *added = slot.number < 0;
    if (slot.number >= 0) return slot.number;
    slot.hash = hash;
    slot.number = int(m_starts.size());
    m_starts.push_back(m_bytes.size());
    m_lengths.push_back(std::uint32_t(key.size()));
    m_bytes.append(key.data(), size_t(key.size()));
    return slot.number;
}

void ByteKeys::grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    // The first table has 64 slots and each grow doubles it, so the size stays a power of two for
    // the mask.
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.number < 0) continue;
        // Slots are placed again from their stored hash, so no key is hashed a second time.
        size_t at = s.hash & mask;
        while (m_slots[at].number >= 0) at = (at + 1) & mask;
        m_slots[at] = s;
    }
}

std::vector<int> ByteKeys::places() const {
    std::vector<int> order(m_starts.size()), place(m_starts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // order is sorted by key bytes and place inverts it: order [2, 0, 1] gives place[2] = 0,
    // place[0] = 1, place[1] = 2.
    std::sort(order.begin(), order.end(), [this](int a, int b) { return key(a) < key(b); });
    for (size_t i = 0; i < order.size(); ++i) place[size_t(order[i])] = int(i);
    return place;
}
