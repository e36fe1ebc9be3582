#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;
class TfrmData;

// What an opener hands to the window it opens: the mode text a modal window
// reads when it starts, and any further values (a partner, a bill code...).
struct WindowRequest {
    QString modeText;
    QVariantMap values;
};

// Windows by class name. Each folder registers the windows it defines
// (frame calls every folder's registration at start); a window that must
// open a window of a higher folder asks for it here by name.
class WindowRegistry {
public:
    enum class Kind { Document, Modal };
    using Factory = std::function<QWidget*(TfrmData& data, const WindowRequest& request)>;

    static void add(const QString& className, Kind kind, Factory factory);
    static bool contains(const QString& className);
    static Kind kind(const QString& className);
    // A new window of the class, or nullptr when none is registered. The
    // window remembers the class and the mode text it was made with.
    static QWidget* create(const QString& className, TfrmData& data, const WindowRequest& request = {});
    // The class and mode text a window was made with (empty for a window
    // the registry did not make).
    static QString classOf(const QWidget* window);
    static QString modeOf(const QWidget* window);
    static void clear();
};
