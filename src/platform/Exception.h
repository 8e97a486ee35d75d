#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// The base of the exceptions the platform layer raises for file and stream failures, and of the
// system's own exception classes (E…). Carries its message as text.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file that exists could not be opened.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// A file could not be created.
class EFCreateError : public Exception
{
public:
    using Exception::Exception;
};

// A stream held fewer bytes than a reader asked for.
class EReadError : public Exception
{
public:
    using Exception::Exception;
};

// A required argument was missing or invalid.
class EArgumentError : public Exception
{
public:
    using Exception::Exception;
};

// A text that is not a number of the asked kind.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace platform
