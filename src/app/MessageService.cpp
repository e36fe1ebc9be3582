/*
 * Routes every message box through show, which fills an empty title with the application name and
 * then either hands the message to an installed interceptor and returns its answer, or runs a
 * modal QMessageBox with a chosen default button and relabelled standard buttons. The wrappers
 * only build a Message and call show. error also appends the text to ErrorLog and names the log's
 * path under it. guard runs work and turns a thrown DbError or std::exception into an error box,
 * returning false. One interceptor, kept in a function-local static, serves every call until
 * setInterceptor swaps it.
 */
#include "MessageService.h"

#include <QAbstractButton>
#include <QApplication>

#include <QDir>

#include "DbError.h"
#include "ErrorLog.h"
#include "EngineErrors.h"

namespace {
// Created on first use and shared by every call; it starts empty, so show builds real boxes until
// one is installed.
MessageService::Interceptor& interceptor() {
    static MessageService::Interceptor current;
    return current;
}

// Icon::None, and any value not listed, falls to NoIcon.
QMessageBox::Icon boxIcon(MessageService::Icon icon) {
    switch (icon) {
        case MessageService::Icon::Information:
            return QMessageBox::Information;
        case MessageService::Icon::Warning:
            return QMessageBox::Warning;
        case MessageService::Icon::Error:
            return QMessageBox::Critical;
        case MessageService::Icon::Question:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}
}  // namespace

QMessageBox::StandardButton MessageService::show(QWidget* parent, const Message& message) {
    Message m = message;
    // The title is filled before the interceptor runs, so a test sees the same title a box would
    // show.
    if (m.title.isEmpty()) m.title = QCoreApplication::applicationName();
    if (interceptor()) return interceptor()(m);

    QMessageBox box(boxIcon(m.icon), m.title, m.text, m.buttons, parent);
    if (!m.detail.isEmpty()) box.setInformativeText(m.detail);
    // The explicit default wins, then Yes, then Ok. For example, Yes|No with NoButton defaults to
    // Yes, Ok|Cancel defaults to Ok, and No|Cancel gets no default set here.
    if (m.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(m.defaultButton);
    else if (m.buttons & QMessageBox::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    else if (m.buttons & QMessageBox::Ok)
        box.setDefaultButton(QMessageBox::Ok);
    // Chinese captions for the standard buttons.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Ok, "确定"},
                                                                            {QMessageBox::Cancel, "取消"},
                                                                            {QMessageBox::Yes, "是(&Y)"},
                                                                            {QMessageBox::No, "否(&N)"}};
    // box.button gives null for a button not in m.buttons, so only the buttons shown are
    // relabelled.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(caption));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool MessageService::confirmDiscard(QWidget* parent) {
    // No is the explicit default, so pressing Enter keeps the unsaved work.
    return show(parent, {Icon::Question, QStringLiteral("提示"), QStringLiteral("单据尚未保存，确定要放弃吗？"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) == QMessageBox::Yes;
}

void MessageService::information(QWidget* parent, const QString& text, const QString& title) {
    show(parent, {Icon::Information, title, text, QMessageBox::Ok});
}

void MessageService::warning(QWidget* parent, const QString& text, const QString& title) {
    show(parent, {Icon::Warning, title, text, QMessageBox::Ok});
}

void MessageService::error(QWidget* parent, const QString& text, const QString& title) {
    // The text is logged before the modal box opens.
    ErrorLog::append(text);
    Message m{Icon::Error, title, text, QMessageBox::Ok};
    // The detail line appears only when ErrorLog reports a path, written with the platform's
    // separators.
    if (!ErrorLog::path().isEmpty()) m.detail = QStringLiteral("（已记录在 %1）").arg(QDir::toNativeSeparators(ErrorLog::path()));
    show(parent, m);
}

QMessageBox::StandardButton MessageService::question(QWidget* parent, const QString& text,
                                                     const QString& title,
                                                     QMessageBox::StandardButtons buttons, Icon icon) {
    return show(parent, {icon, title, text, buttons});
}

bool MessageService::confirm(QWidget* parent, const QString& text, const QString& title) {
    return question(parent, text, title) == QMessageBox::Yes;
}

bool MessageService::guard(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        // A DbError takes this branch: its message and SQL go to the debug output and the log, and
        // the box shows EngineErrors::describe's wording. Exceptions of neither type propagate out
        // of guard.
        qWarning("engine error: %s [%s]", qPrintable(e.message()), qPrintable(e.sql()));
        ErrorLog::append(QStringLiteral("引擎：") + e.message() + QStringLiteral(" [") + e.sql() + ']');
        error(parent, EngineErrors::describe(e));
    } catch (const std::exception& e) {
        error(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

// Returning the previous interceptor lets a test restore it; installing an empty Interceptor
// brings back real boxes.
MessageService::Interceptor MessageService::setInterceptor(Interceptor next) {
    Interceptor previous = std::move(interceptor());
    interceptor() = std::move(next);
    return previous;
}
