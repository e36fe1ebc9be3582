#pragma once

#include <QElapsedTimer>
#include <memory>

#include "app/SetupProgress.h"

class QProgressDialog;
class QWidget;

// The window that tells what opening an older database file is doing (the
// page conversion, the upgrade) while the user waits before the login: a
// progress dialog over the splash from the first step on, its bar busy
// while a step has no count. It draws itself between the engine's steps and
// while a long statement runs; the user's clicks and keys wait until the
// file is open. Nothing is shown for a file that needs neither.
class OpeningProgress : public SetupProgress {
public:
    explicit OpeningProgress(QWidget* parent = nullptr);
    ~OpeningProgress() override;

    void step(const QString& stage, const QString& what, int done, int total) override;
    void working() override;

    // The dialog, once the first step has made it; null before.
    QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    void draw();

    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceDrawn;
};
