#pragma once

#include <QByteArray>
#include <QString>

// Codes and names compare as the text columns do (the file's COLLATE
// NOCASE): Latin letters A to Z without regard to case, every other
// character as it is. A key folded here finds what the column finds.
inline QByteArray foldCase(QByteArray text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

inline QString foldCase(QString text) {
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() - u'A' + u'a');
    return text;
}
