#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

// The Alt keys of a window's buttons ("保存&S" gives "S"), upper case, in
// the order the buttons were made; "&&" is a plain ampersand.
inline QStringList altKeys(const QWidget& window) {
    QStringList keys;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const QString text = QString(b->text()).remove("&&");
        const int amp = text.indexOf('&');
        if (amp >= 0 && amp + 1 < text.size()) keys << text.mid(amp + 1, 1).toUpper();
    }
    return keys;
}

// Whether no two buttons of the window share an Alt key.
inline bool altKeysDistinct(const QWidget& window) {
    QStringList keys = altKeys(window);
    return keys.removeDuplicates() == 0;
}
