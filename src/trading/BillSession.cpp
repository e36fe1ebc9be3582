/*
 * Keeps a bill window's mode and decides which tool bar actions may run and which buttons are
 * enabled. allowed and after form the transition table that apply runs; besides Cancel, saved() is
 * the only way back to Browse. enabledActions combines each action's when-rule with the mode and
 * the flags from setShown, then asks the caller whether the action's window is registered.
 */
#include "BillSession.h"

namespace {
// The when-rule of actions declared Standard; enabledActions handles Post before it gets here.
ActionWhen standardWhen(BillAction role) {
    switch (role) {
        case BillAction::New:
        case BillAction::Find:
        case BillAction::Prior:
        case BillAction::Next:
        case BillAction::Print:
        case BillAction::SizeAcross:
        case BillAction::Extra:
            return ActionWhen::Browse;
        case BillAction::Edit:
        case BillAction::Delete:
            return ActionWhen::ShownDraft;
        case BillAction::Draft:
        case BillAction::Cancel:
            return ActionWhen::Editing;
        case BillAction::Settle:
            return ActionWhen::ShownPosted;
        case BillAction::Close:
        case BillAction::Post:  // while editing, or on a shown draft
            return ActionWhen::Always;
    }
    return ActionWhen::Always;
}
}  // namespace

bool BillSession::allowed(Mode mode, BillAction action) {
    // New and Edit both count as editing.
    const bool editing = mode != Mode::Browse;
    switch (action) {
        case BillAction::New:
        case BillAction::Edit:
        case BillAction::Delete:
        case BillAction::Settle:
        case BillAction::Find:
        case BillAction::Prior:
        case BillAction::Next:
        case BillAction::Print:
        case BillAction::SizeAcross:
            return !editing;
        case BillAction::Draft:
        case BillAction::Cancel:
            return editing;
        case BillAction::Post:
        case BillAction::Close:
        case BillAction::Extra:
            return true;
    }
    return false;
}

BillSession::Mode BillSession::after(Mode mode, BillAction action) {
    // A refused action leaves the mode unchanged: in Edit, New returns Edit.
    if (!allowed(mode, action)) return mode;
    switch (action) {
        case BillAction::New:
            return Mode::New;
        case BillAction::Edit:
            return Mode::Edit;
        case BillAction::Cancel:
            return Mode::Browse;
        default:
            return mode;  // saves leave the mode once they stored (saved())
    }
}

bool BillSession::apply(BillAction action) {
    if (!allowed(m_mode, action)) return false;
    m_mode = after(m_mode, action);
    return true;
}

bool BillSession::enabledWhen(ActionWhen when, Mode mode, bool shown, bool draft) {
    const bool editing = mode != Mode::Browse;
    switch (when) {
        case ActionWhen::Standard:
        case ActionWhen::Always:
            return true;
        case ActionWhen::Browse:
            return !editing;
        case ActionWhen::Editing:
            return editing;
        case ActionWhen::ShownBill:
            return !editing && shown;
        case ActionWhen::ShownDraft:
            return !editing && shown && draft;
        case ActionWhen::ShownPosted:
            return !editing && shown && !draft;
        case ActionWhen::NoDraftShown:
            // Example: browsing with a shown draft gives false; browsing a posted bill, or with
            // nothing shown, gives true.
            return !editing && !(shown && draft);
    }
    return false;
}

QSet<QString> BillSession::enabledActions(const std::function<bool(const QString&)>& windowAvailable) const {
    QSet<QString> out;
    for (const ToolAction& a : m_kind.actions) {
        bool on;
        // A Standard Post is enabled while editing or when the shown bill is a draft; every other
        // Standard action takes the rule standardWhen gives its role.
        if (a.when != ActionWhen::Standard)
            on = enabledWhen(a.when, m_mode, m_billShown, m_shownDraft);
        else if (a.role == BillAction::Post)
            on = editing() || shownDraft();
        else
            on = enabledWhen(standardWhen(a.role), m_mode, m_billShown, m_shownDraft);
        // The window callback is only asked about actions that are already on and name a window.
        if (on && !a.window.isEmpty()) on = windowAvailable(a.window);
        if (on) out.insert(a.objectName);
    }
    return out;
}
