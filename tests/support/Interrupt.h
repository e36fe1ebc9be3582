#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "app/DbError.h"
#include "app/FileReplace.h"

// Failures and stops injected into a replace of the database file
// (FileReplace's steps).
namespace Interrupt {

using FileReplace::Step;

// The steps a replace goes through when all is well, in order.
inline const Step kSteps[] = {Step::Write, Step::Keep, Step::Replace, Step::Check, Step::Drop};

inline const char* name(Step step) {
    switch (step) {
        case Step::Write: return "write";
        case Step::Keep: return "keep";
        case Step::Replace: return "replace";
        case Step::Check: return "check";
        case Step::Drop: return "drop";
        case Step::PutBack: return "put back";
    }
    return "?";
}

// While it lives, the steps named fail as a failing system call would.
struct FailingSteps {
    explicit FailingSteps(const QList<Step>& steps) : m_steps(steps) {
        FileReplace::setStepHook([this](Step step) {
            for (Step s : m_steps)
                if (s == step) throw DbError(QStringLiteral("injected failure at ") + name(step));
        });
    }
    ~FailingSteps() { FileReplace::setStepHook({}); }
    QList<Step> m_steps;
};

// Runs `work` in a child process that ends, as a kill would end it (no
// clean-up, no destructors), just before `stop`; steps in `failing` fail on
// the way. True when the child ended there.
inline bool stoppedBefore(Step stop, const std::function<void()>& work, const QList<Step>& fail = {}) {
    const pid_t child = fork();
    if (child == 0) {
        FileReplace::setStepHook([stop, fail](Step step) {
            if (step == stop) _exit(42);
            if (fail.contains(step)) throw DbError(QStringLiteral("injected failure at ") + name(step));
        });
        try {
            work();
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 42;
}

}  // namespace Interrupt
