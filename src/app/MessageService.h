#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Every message box of the program goes through here, so that tests can
// read the messages and answer the questions (setInterceptor).
class MessageService {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    struct Message {
        Icon icon = Icon::Information;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // none: Yes, else Ok
        QString detail;  // a smaller line under the text (an error box: where the log is)
    };

    // Receives each message instead of a box and returns the button "pressed".
    using Interceptor = std::function<QMessageBox::StandardButton(const Message&)>;

    static QMessageBox::StandardButton show(QWidget* parent, const Message& message);

    // An OK box. An empty title takes the application's name.
    static void information(QWidget* parent, const QString& text, const QString& title = {});
    static void warning(QWidget* parent, const QString& text, const QString& title = {});
    // An error box; the text also goes to the log beside the database,
    // which the box names.
    static void error(QWidget* parent, const QString& text, const QString& title = {});
    // A question; returns the button chosen (Yes/No unless told otherwise).
    static QMessageBox::StandardButton question(QWidget* parent, const QString& text,
                                                const QString& title = {},
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                                       QMessageBox::No,
                                                Icon icon = Icon::Question);
    // "单据尚未保存，确定要放弃吗？" (Yes/No, No the default): true when the
    // unsaved work may be dropped.
    static bool confirmDiscard(QWidget* parent);
    // Shorthand for a Yes/No question answered Yes.
    static bool confirm(QWidget* parent, const QString& text, const QString& title = {});

    // Runs work; an engine error (DbError) or other failure it raises is
    // shown as an error box: an engine failure in Chinese with what to do
    // and the engine's text on a second line (EngineErrors::describe), the
    // program's own refusal as it is. Returns false then.
    static bool guard(QWidget* parent, const std::function<void()>& work);

    // Installs an interceptor and returns the previous one.
    static Interceptor setInterceptor(Interceptor interceptor);
};
