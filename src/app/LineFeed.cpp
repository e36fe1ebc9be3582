/*
 * Moves counted lines from the reading thread to a worker thread that passes them, in order, to
 * the builder's addLine(). add() packs each line into the batch being filled, and each full batch
 * goes through hand() into a queue capped at kBatchesWaiting. A single mutex and condition
 * variable serve both sides. finish() must follow the last add(); it joins the worker and rethrows
 * the builder's error.
 */
#include "LineFeed.h"

namespace ledger {

LineFeed::LineFeed(ScopeBuilder& builder) : m_builder(builder), m_filling(std::make_unique<Batch>()) {
    m_filling->lines.reserve(kBatchLines);
    m_thread = std::thread([this] { work(); });
}

LineFeed::~LineFeed() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void LineFeed::add(QByteArrayView goods, QByteArrayView colour, QByteArrayView size,
                   const ScopeBuilder::Head& head, qint64 lineId, int source, double number, double price,
                   int sign) {
    // Codes are stored as offsets into the batch's bytes, not pointers, because later appends may
    // move that buffer. A length of -1 marks a code with no data pointer.
    Line line{head, lineId, number, price, source, sign, {0, 0, 0}, {-1, -1, -1}};
    const QByteArrayView codes[] = {goods, colour, size};
    for (int i = 0; i < 3; ++i) {
        if (!codes[i].data()) continue;
        line.at[i] = int(m_filling->bytes.size());
        line.length[i] = int(codes[i].size());
        m_filling->bytes.append(codes[i].data(), size_t(codes[i].size()));
    }
    m_filling->lines.push_back(line);
    // The batch is handed over once it holds 4096 lines.
    if (m_filling->lines.size() < kBatchLines) return;
    hand(std::move(m_filling));
    m_filling = std::make_unique<Batch>();
    m_filling->lines.reserve(kBatchLines);
}

void LineFeed::finish() {
    if (!m_filling->lines.empty()) hand(std::move(m_filling));
    m_filling = std::make_unique<Batch>();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_done lets the worker return once the queue is empty, so the batches already handed are
        // all built first.
        m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
    if (m_error) std::rethrow_exception(m_error);
}

void LineFeed::hand(std::unique_ptr<Batch> batch) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The reader blocks while eight batches wait, which bounds memory. An error also wakes it, so
    // it never waits on a worker that has stopped.
    m_changed.wait(lock, [this] { return m_waiting.size() < kBatchesWaiting || m_error; });
    if (m_error) return;  // the builder stopped: finish() tells why
    m_waiting.push_back(std::move(batch));
    lock.unlock();
    m_changed.notify_all();
}

void LineFeed::work() {
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_done || m_stop; });
            // A stop returns even with batches still waiting; done returns only after the queue is
            // drained.
            if (m_stop || m_waiting.empty()) return;
            batch = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        // Wakes a reader held in hand() by a full queue.
        m_changed.notify_all();
        try {
            const char* bytes = batch->bytes.data();
            for (const Line& l : batch->lines) {
                auto code = [&](int i) {
                    return l.length[i] < 0 ? QByteArrayView() : QByteArrayView(bytes + l.at[i], l.length[i]);
                };
                m_builder.addLine(code(0), code(1), code(2), l.head, l.lineId, l.source, l.number, l.price,
                                  l.sign);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = std::current_exception();
            // Waiting batches are dropped, and hand() now returns at once, so the reader runs on
            // to finish(), where the error is thrown.
            m_waiting.clear();
            m_changed.notify_all();
            return;
        }
    }
}

}  // namespace ledger
