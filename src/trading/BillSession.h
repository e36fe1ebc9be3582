#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "BillKindDescription.h"
#include "BillRecord.h"
#include "SaveDialogue.h"

// The state of a bill window without its widgets: the mode, what is shown,
// which tool bar buttons are enabled, and the save workflow's checks.
class BillSession {
public:
    enum class Mode { Browse, New, Edit };

    // The lines of a bill as the checks see them, with the row each came from.
    struct SaveResult {
        bool ok = false;
        QList<int> droppedRows;  // rows of the lines the user chose to drop, descending
    };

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

    // What the checks look up in the catalogue.
    struct Lookups {
        std::function<bool(const QString&)> goodsExists;
        std::function<bool(const QString& side, const QString& name)> partnerExists;
        std::function<bool(const QString&)> depotExists;
        // The colour and size names a goods item comes in (none: any).
        std::function<QStringList(const QString&)> colours;
        std::function<QStringList(const QString&)> sizes;
    };

    // The kind's checks in order on the head and the lines. A partner or
    // depot must be one of the list (a typed name that is not gets the
    // missing-partner / missing-depot message); the goods lines check asks
    // about zero quantities and refuses a line without colour or size, with
    // unknown goods, or in a colour or size its goods does not come in.
    // Stops at the first refusal.
    SaveResult check(const BillHead& head, const QList<BillLine>& lines, SaveDialogue& dialogue,
                     const Lookups& lookups) const;

private:
    const BillKindDescription& m_kind;
    Mode m_mode = Mode::Browse;
    bool m_billShown = false;
    bool m_shownDraft = false;
};
