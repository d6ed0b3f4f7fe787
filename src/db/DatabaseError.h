#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one exception type for failures of the database layer. It carries the
// server's own message so that the user sees what the server said.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);

    QString message() const { return m_message; }

private:
    QString m_message;
};

// A value of a field that cannot be read as the requested type
// (for example a person's code that is not a whole number).
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
