#pragma once

#include <QString>
#include <functional>

#include "WindowRegistry.h"

class QWidget;
class TfrmData;

// Where document windows live: the main window implements this.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Brings the open window of that class forward, or creates it as a
    // document window with a tab. Returns the window (nullptr if unknown).
    virtual QWidget* openOrFocus(const QString& className) = 0;
    // Runs the main-menu entry with that caption as if chosen; with
    // checkRights, an entry the operator's rights hide is refused with a
    // message. Returns whether it ran.
    virtual bool runMenuEntry(const QString& caption, bool checkRights) = 0;
};

// The openers: the only places top-level windows are created and shown
// modally.
namespace Windows {

void setHost(WindowHost* host);
WindowHost* host();

// A document window through the main window (nullptr without a host).
QWidget* openOrFocus(const QString& className);

// Creates a registered window (modal windows are dialogs), gives it the
// request, shows it modally and destroys it. Returns the dialog's result (0 for an unknown class).
int openModal(TfrmData& data, const QString& className, const WindowRequest& request = {},
              QWidget* parent = nullptr);

// Shows an already made window modally and returns its result; the one
// place exec() is called. Tests replace the runner so that nothing waits.
int runModal(QWidget* window);
using ModalRunner = std::function<int(QWidget* window)>;
ModalRunner setModalRunner(ModalRunner runner);

}  // namespace Windows
