#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "app/Windows.h"

// The control with that object name inside a window; a missing control ends
// the test program (the window's shape is wrong).
template <typename T = QLineEdit>
T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found) qFatal("no control %s", name);
    return found;
}

// While it lives, modal windows of type T are handed to `drive` instead of
// waiting for a user; others return 0 at once.
template <typename T>
class ModalDriver {
public:
    explicit ModalDriver(std::function<int(T*)> drive) {
        m_previous = Windows::setModalRunner([drive](QWidget* w) {
            if (auto* t = qobject_cast<T*>(w)) return drive(t);
            return 0;
        });
    }
    ~ModalDriver() { Windows::setModalRunner(m_previous); }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

private:
    Windows::ModalRunner m_previous;
};
