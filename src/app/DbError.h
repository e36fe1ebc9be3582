#pragma once

#include <QString>
#include <stdexcept>

// An error reported by the database engine (or by the connection layer on
// its behalf). message() is the engine's text, fit to show to the user;
// sql() is the statement that failed, for the developer.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = {}, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_code(code) {}

    const QString& message() const { return m_message; }
    const QString& sql() const { return m_sql; }
    int code() const { return m_code; }

private:
    QString m_message;
    QString m_sql;
    int m_code;
};
