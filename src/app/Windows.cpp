/*
 * Opens windows. Document windows go through the host installed with setHost, while modal windows
 * are built from WindowRegistry after a rights check. Modal windows are run through a replaceable
 * runner, which falls back to QDialog::exec when it is empty. Both the host pointer and the runner
 * are process-wide state.
 */
#include "Windows.h"

#include <QDialog>
#include <memory>

#include "Data.h"
#include "MenuTable.h"
#include "MessageService.h"

namespace {
WindowHost* g_host = nullptr;
Windows::ModalRunner& runner() {
    static Windows::ModalRunner current;
    return current;
}

int execDialog(QWidget* window) {
    auto* dialog = qobject_cast<QDialog*>(window);
    Q_ASSERT_X(dialog, "Windows::runModal", "modal windows are dialogs");
    // When assertions are compiled out, a window that is not a dialog returns 0 instead of being
    // run.
    return dialog ? dialog->exec() : 0;
}
}  // namespace

namespace Windows {

void setHost(WindowHost* host) {
    g_host = host;
}

WindowHost* host() {
    return g_host;
}

bool admit(const Session& session, const QString& className, const QString& modeText, QWidget* parent) {
    if (MenuTable::mayUse(session, className, modeText)) return true;
    refuse(parent);
    return false;
}

void refuse(QWidget* parent) {
    MessageService::information(parent, QStringLiteral("您没有使用此功能的权限！"), QStringLiteral("提示"));
}

QWidget* openOrFocus(const QString& className) {
    return g_host ? g_host->openOrFocus(className) : nullptr;
}

int runModal(QWidget* window) {
    // An empty std::function tests false, so with no runner installed the dialog's own exec() is
    // used.
    return runner() ? runner()(window) : execDialog(window);
}

ModalRunner setModalRunner(ModalRunner next) {
    // The previous runner is handed back so that a test can restore it afterwards.
    ModalRunner previous = std::move(runner());
    runner() = std::move(next);
    return previous;
}

int openModal(TfrmData& data, const QString& className, const WindowRequest& request, QWidget* parent) {
    // An unregistered class returns 0 before the rights check, so no refusal message is shown for
    // it.
    if (!WindowRegistry::contains(className)) return 0;
    if (!admit(data.session(), className, request.modeText, parent)) return 0;
    // The unique_ptr owns the window and deletes it when runModal returns, or when an exception
    // leaves this function.
    std::unique_ptr<QWidget> window(WindowRegistry::create(className, data, request));
    if (!window) return 0;
    // Passing the window's own flags keeps it a top-level window while giving it the parent.
    if (parent && window->isWindow()) window->setParent(parent, window->windowFlags());
    return runModal(window.get());
}

}  // namespace Windows
