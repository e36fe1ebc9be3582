#pragma once

#include <QList>
#include <QMessageBox>
#include <QStringList>

#include "app/MessageService.h"

// Records every message shown while it lives and answers questions from a
// queue. Messages a test does not take() fail it when the recorder goes out
// of scope; so does a question with no answer queued.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();

    // Queues the answer to the next question.
    MessageRecorder& answer(QMessageBox::StandardButton button);

    const QList<MessageService::Message>& messages() const { return m_messages; }
    // Removes and returns the oldest message; fails the test when there is none.
    MessageService::Message take();
    // Texts of the messages not yet taken.
    QStringList texts() const;
    // Forgets all recorded messages.
    void clear() { m_messages.clear(); }

    // Outside any recorder: a message fails the test and is answered with NoButton.
    static void installStrictDefault();

private:
    QMessageBox::StandardButton receive(const MessageService::Message& message);

    QList<MessageService::Message> m_messages;
    QList<QMessageBox::StandardButton> m_answers;
    MessageService::Interceptor m_previous;
};
