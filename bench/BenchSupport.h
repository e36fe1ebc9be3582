#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <cstdlib>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "Timing.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/MessageService.h"

// A program folder in a temporary directory with a new database, opened
// through the data module as the program opens it.
class ScratchProgram {
public:
    ScratchProgram() {
        QDir(m_dir.path()).mkpath("DataBase");
        DatabaseSetup::createDatabase(m_dir.filePath("DataBase/Tarlo.mdb"), TfrmData::kDefaultDatabaseKey);
        m_data = std::make_unique<TfrmData>(DataOptions{m_dir.path(), {}, {}});
        m_open = m_data->open();
    }
    bool isOpen() const { return m_open; }
    TfrmData& data() { return *m_data; }
    Database& db() { return m_data->conn(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmData> m_data;
    bool m_open = false;
};

// Every message the program shows is kept in `said` and answered yes (or
// ok) at once, as a user who agrees to everything would.
inline void answerEveryMessage(QStringList& said) {
    MessageService::setInterceptor([&said](const MessageService::Message& m) {
        said << m.text;
        return m.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
}

// Windows are shown without a display unless one is asked for.
inline void offscreenUnlessTold() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The shop size a benchmark is asked for: its first argument, else a million lines.
inline int linesArgument(int argc, char** argv) {
    return argc > 1 ? std::atoi(argv[1]) : 1000000;
}

// The baseline of every figure: one plain aggregate scan of every bill line
// (wholesale and retail), the floor of any answer that reads the history.
inline double baselineMs(Database& db) {
    return medianMs([&] {
        db.query(
            "SELECT goodsCode, colorCode, sizeCode, SUM(q) FROM (SELECT goodsCode, colorCode, sizeCode,"
            " number * sign AS q FROM tBillDetail UNION ALL SELECT goodsCode, colorCode, sizeCode,"
            " number * sign FROM tRetailDetail) GROUP BY goodsCode, colorCode, sizeCode");
    });
}

// The baseline measured before the figures and again after them: a machine
// that changed speed meanwhile (another program, a throttled core) makes
// the ratios worthless, so such a run is refused.
class SteadyBaseline {
public:
    explicit SteadyBaseline(Database& db) : m_db(db), m_before(baselineMs(db)) {
        std::printf("baseline before (a scan of every bill line): %.1f ms\n", m_before);
    }
    double ms() const { return m_before; }
    // Measures again and says whether the two agree within 25 %.
    bool held() {
        const double after = baselineMs(m_db);
        const double drift = std::fabs(after - m_before) / m_before;
        std::printf("baseline after: %.1f ms (%+.0f %%)\n", after, (after - m_before) / m_before * 100);
        if (drift > 0.25) std::printf("RUN REFUSED: the baseline moved by more than 25 %%, measure again\n");
        return drift <= 0.25;
    }

private:
    Database& m_db;
    double m_before;
};

// The most memory the process has held so far, in megabytes.
inline double peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// What an answer holds: its rows, total quantity and total value. Two
// answers agree when the rows match and the totals match to rounding.
struct Checksum {
    int rows = 0;
    double quantity = 0, value = 0;
    bool agreesWith(const Checksum& o) const {
        auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); };
        return rows == o.rows && close(quantity, o.quantity) && close(value, o.value);
    }
    void print(const char* what) const {
        std::printf("  %s: %d rows, quantity %.2f, value %.2f\n", what, rows, quantity, value);
    }
};

// A stock answer's rows (goodsNumber, totalmoney columns) as a checksum.
inline Checksum summaryChecksum(const RecordSet& rows) {
    Checksum c;
    c.rows = rows.rowCount();
    for (int r = 0; r < c.rows; ++r) {
        c.quantity += rows.value(r, "goodsNumber").toDouble();
        c.value += rows.value(r, "totalmoney").toDouble();
    }
    return c;
}

// A figure: min / median / max of its runs and the median's ratio to the baseline.
inline void printSpread(const char* what, const Spread& s, double baseline, const char* bar = "") {
    std::printf("%-46s %9.1f / %9.1f / %9.1f ms  ratio %.3f %s\n", what, s.min, s.median, s.max,
                s.median / baseline, bar);
}

// When a widget has been painted (showing what `shows` says, when given)
// since it was armed: a figure ends when the user sees its answer. The
// time taken is that of the first event after the paint (the paint and the
// rest of the window's done), not of work the events after it start.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget, std::function<bool()> shows = {})
        : m_widget(widget), m_shows(std::move(shows)) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    void arm() {
        m_seen = m_painting = false;
        m_clock.start();
    }
    // Processes events until the widget is painted; the milliseconds from
    // arm() to then. A widget not painted within a minute ends the run.
    double wait() {
        while (!m_seen && m_clock.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (m_painting) done();
        }
        if (!m_seen) {
            std::printf("NOT PAINTED within a minute: the run is worthless\n");
            std::exit(4);
        }
        return m_at;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_seen) return false;
        if (watched == m_widget && event->type() == QEvent::Paint) {
            if (!m_shows || m_shows()) m_painting = true;
        } else if (m_painting && event->type() != QEvent::Paint) {
            done();
        }
        return false;
    }

private:
    void done() {
        m_at = m_clock.nsecsElapsed() / 1e6;
        m_seen = true;
        m_painting = false;
    }

    QWidget* m_widget;
    std::function<bool()> m_shows;
    QElapsedTimer m_clock;
    bool m_seen = false, m_painting = false;
    double m_at = 0;
};

// Min / median / max of times already taken.
inline Spread spreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

// Shows a window at a desktop's size and waits until it has been painted.
inline void showPainted(QWidget& window) {
    window.resize(1024, 700);
    PaintWatch watch(&window);
    watch.arm();
    window.show();
    watch.wait();
}
