#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Base of the exceptions that stand for the class library's: carries the message text as the
// system words it.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform

// A file could not be opened (missing, no rights).
class EFOpenError : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

// A file could not be created.
class EFCreateError : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

// A stream held fewer bytes than were read from it.
class EStreamReadError : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

// A call was given an argument it cannot work with.
class EArgumentError : public platform::Exception
{
public:
    using platform::Exception::Exception;
};
