#pragma once

#include <QByteArrayView>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScopeBuilder.h"

namespace ledger {

// Counted lines handed from the thread that reads them to a ScopeBuilder
// working on a thread of its own, in batches: reading the lines and
// building the scopes take about as long each, so they overlap. The
// builder is the feed's alone until finish() returns.
class LineFeed {
public:
    explicit LineFeed(ScopeBuilder& builder);
    // Stops the builder's thread if finish() was not reached (an error
    // while reading).
    ~LineFeed();
    LineFeed(const LineFeed&) = delete;
    LineFeed& operator=(const LineFeed&) = delete;

    // One line, as ScopeBuilder::addLine takes it; the bytes are copied.
    void add(QByteArrayView goods, QByteArrayView colour, QByteArrayView size, const ScopeBuilder::Head& head,
             qint64 lineId, int source, double number, double price, int sign);
    // Hands over what is left and waits for the builder; its error, if it
    // had one, is thrown here.
    void finish();

private:
    struct Line {
        ScopeBuilder::Head head;
        qint64 lineId;
        double number, price;
        int source, sign;
        int at[3], length[3];  // the codes within the batch's bytes; length -1: none
    };
    struct Batch {
        std::string bytes;
        std::vector<Line> lines;
    };
    static constexpr size_t kBatchLines = 4096;
    static constexpr size_t kBatchesWaiting = 8;  // the reader waits beyond this

    void hand(std::unique_ptr<Batch> batch);
    void work();

    ScopeBuilder& m_builder;
    std::unique_ptr<Batch> m_filling;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Batch>> m_waiting;
    bool m_done = false, m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

}  // namespace ledger
