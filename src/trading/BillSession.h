#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "BillKindDescription.h"
#include "engine/BillRecord.h"

// The state of a bill window without its widgets: the mode, what is shown,
// which tool bar buttons are enabled. What a bill must hold to be written is
// the bill service's (engine/BillService).
class BillSession {
public:
    enum class Mode { Browse, New, Edit };

    explicit BillSession(const BillKindDescription& kind) : m_kind(kind) {}

    Mode mode() const { return m_mode; }
    bool editing() const { return m_mode != Mode::Browse; }
    bool billShown() const { return m_billShown; }
    bool shownDraft() const { return m_billShown && m_shownDraft; }

    // The transition table: whether `action` may run in the current mode,
    // and the mode it leads to (a save leads to browse only when it stored).
    static bool allowed(Mode mode, BillAction action);
    static Mode after(Mode mode, BillAction action);
    // Runs the transition; false (nothing changes) when it is not allowed.
    bool apply(BillAction action);
    // After a successful save or post.
    void saved() { m_mode = Mode::Browse; }
    void setShown(bool shown, bool draft) {
        m_billShown = shown;
        m_shownDraft = draft;
    }

    // The tool bar buttons (object names) enabled now. `windowAvailable`
    // tells whether a button's window is registered.
    QSet<QString> enabledActions(const std::function<bool(const QString&)>& windowAvailable) const;
    static bool enabledWhen(ActionWhen when, Mode mode, bool shown, bool draft);

private:
    const BillKindDescription& m_kind;
    Mode m_mode = Mode::Browse;
    bool m_billShown = false;
    bool m_shownDraft = false;
};
