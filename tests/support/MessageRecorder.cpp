/*
 * Stands in for the program's message boxes during a test so each one is recorded rather than
 * shown. Construction installs receive() as the MessageService interceptor and destruction puts
 * the previous one back. Plain notices get Ok, and questions take answers in the order answer()
 * queued them. The test then take()s messages oldest first. installStrictDefault() covers the time
 * when no recorder lives.
 */
#include "MessageRecorder.h"

#include <QtTest>

namespace {
// A message counts as a question whenever it offers any buttons other than Ok alone.
bool isQuestion(const MessageService::Message& m) {
    return m.buttons != QMessageBox::Ok;
}
}  // namespace

MessageRecorder::MessageRecorder() {
    // The interceptor this replaces is kept so the destructor can restore it.
    m_previous =
        MessageService::setInterceptor([this](const MessageService::Message& m) { return receive(m); });
}

MessageRecorder::~MessageRecorder() {
    MessageService::setInterceptor(std::move(m_previous));
    // Leftovers are reported only when the test has not already failed, so an earlier failure
    // stays the one shown.
    if (!m_messages.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable("unexpected message(s): " + texts().join(" | ")), __FILE__, __LINE__);
}

MessageRecorder& MessageRecorder::answer(QMessageBox::StandardButton button) {
    m_answers << button;
    return *this;
}

QMessageBox::StandardButton MessageRecorder::receive(const MessageService::Message& message) {
    m_messages << message;
    if (!isQuestion(message)) return QMessageBox::Ok;
    // With no answer queued the test fails and the caller gets NoButton.
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable("unanswered question: " + message.text), __FILE__, __LINE__);
        return QMessageBox::NoButton;
    }
    return m_answers.takeFirst();
}

MessageService::Message MessageRecorder::take() {
    if (m_messages.isEmpty()) {
        QTest::qFail("expected a message, none was shown", __FILE__, __LINE__);
        return {};
    }
    return m_messages.takeFirst();
}

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const auto& m : m_messages) out << m.text;
    return out;
}

void MessageRecorder::installStrictDefault() {
    MessageService::setInterceptor([](const MessageService::Message& m) {
        QTest::qFail(qPrintable("message shown with no recorder: " + m.text), __FILE__, __LINE__);
        return QMessageBox::NoButton;
    });
}
