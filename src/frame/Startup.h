#pragma once

#include <QLockFile>

#include <memory>

#include "app/Data.h"

class TfrmSplash;

// The program's start: splash, data module and connection, login, main
// window. A connection that cannot be opened ends the program after a
// message, without a login.
class Startup {
public:
    static constexpr const char* kApplicationTitle = "澜拓服装进销存软件";

    explicit Startup(DataOptions options);
    ~Startup();

    // Runs the whole program and returns its exit code.
    int run();

    // Marks the database file as open in this program (a lock file beside
    // it). When another program holds the mark, asks whether to go on
    // anyway; false: the user chose not to.
    static bool claimFile(QLockFile& lock, QWidget* parent);

    // The steps of run(), in order.
    void showSplash();
    // Creates the data module and opens the connection (the conversion and
    // upgrade of an older file shown in an OpeningProgress); tells what was put
    // right before opening (TfrmData::recoveryNote), and on failure shows
    // the failure box with the reason and returns false.
    bool connectDatabase();
    // The failure box's text: the question, then the reason.
    static QString failureText(const QString& reason);
    // Whether the server refused for want of a password.
    static bool needsPassword(const QString& reason);

    TfrmSplash* splash() const { return m_splash.get(); }
    TfrmData* data() const { return m_data.get(); }

private:
    DataOptions m_options;
    std::unique_ptr<TfrmSplash> m_splash;
    std::unique_ptr<TfrmData> m_data;
    std::unique_ptr<QLockFile> m_lock;
};
