#pragma once

#include <QString>
#include <functional>

#include "WindowRegistry.h"

class QWidget;
class TfrmData;
struct Session;

// Where document windows live: the main window implements this.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Brings the open window of that class forward, or creates it as a
    // document window with a tab. Returns the window (nullptr if unknown or
    // refused by Windows::admit, which it asks first).
    virtual QWidget* openOrFocus(const QString& className) = 0;
    // Runs the main-menu entry with that caption as if chosen; with
    // checkRights, an entry the operator's rights hide is refused with a
    // message. Returns whether it ran.
    virtual bool runMenuEntry(const QString& caption, bool checkRights) = 0;
};

// The openers: the only places top-level windows are created and shown
// modally. Both let a window through only when the operator's rights allow
// it (MenuTable::mayUse), whoever asks: a menu, the navigator or a button
// of another window.
namespace Windows {

void setHost(WindowHost* host);
WindowHost* host();

// Whether the session's operator may use the window opened with that mode
// text; when not, says so (refuse) and returns false.
bool admit(const Session& session, const QString& className, const QString& modeText, QWidget* parent);
// "您没有使用此功能的权限！"
void refuse(QWidget* parent);

// A document window through the main window (nullptr without a host).
QWidget* openOrFocus(const QString& className);

// Creates a registered window (modal windows are dialogs), gives it the
// request, shows it modally and destroys it. Returns the dialog's result (0
// for an unknown class or a window the operator may not use).
int openModal(TfrmData& data, const QString& className, const WindowRequest& request = {},
              QWidget* parent = nullptr);

// Shows an already made window modally and returns its result; the one
// place exec() is called. Tests replace the runner so that nothing waits.
int runModal(QWidget* window);
using ModalRunner = std::function<int(QWidget* window)>;
ModalRunner setModalRunner(ModalRunner runner);

}  // namespace Windows
