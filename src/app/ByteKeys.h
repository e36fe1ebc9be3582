#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <string>
#include <vector>

// Byte strings numbered in the order they first came (0, 1, 2, …): the
// lookup a pass over a million lines makes per line, without an allocation
// per key (the keys lie end to end in one buffer, the table is open
// addressing).
class ByteKeys {
public:
    // The number of `key`, or -1 when it has none.
    int find(QByteArrayView key) const;
    // The number of `key`, given it when it has none; `added` tells which.
    int add(QByteArrayView key, bool* added = nullptr);

    int size() const { return int(m_starts.size()); }
    // Each number's place (0, 1, …) among the keys in byte order.
    std::vector<int> places() const;
    QByteArrayView key(int number) const {
        return {m_bytes.data() + m_starts[size_t(number)], qsizetype(m_lengths[size_t(number)])};
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        int number = -1;
    };
    static std::uint32_t hashOf(QByteArrayView key);
    size_t slotOf(QByteArrayView key, std::uint32_t hash) const;
    void grow();

    std::string m_bytes;
    std::vector<size_t> m_starts;
    std::vector<std::uint32_t> m_lengths;
    std::vector<Slot> m_slots;  // a power of two, at most half full
};
