#pragma once

#include <QString>
#include <exception>

// Run-time errors of the framework: thrown by checked accessors, caught by the
// application's event dispatch and handed to its UnhandledException event, so
// no error ends the program silently.
class RuntimeException : public std::exception
{
public:
    explicit RuntimeException(QString message = {}, int errorNumber = 0)
        : m_message(std::move(message)), m_errorNumber(errorNumber), m_what(m_message.toUtf8())
    {
    }

    // The class name shown in error reports ("NilObjectException", ...).
    virtual QString ClassName() const { return QStringLiteral("RuntimeException"); }
    QString Message() const { return m_message; }
    int ErrorNumber() const { return m_errorNumber; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_errorNumber;
    QByteArray m_what;
};

class NilObjectException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString ClassName() const override { return QStringLiteral("NilObjectException"); }
};

class OutOfBoundsException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString ClassName() const override { return QStringLiteral("OutOfBoundsException"); }
};

class XmlException : public RuntimeException
{
public:
    XmlException(QString message, int line, QString node = {}, int errorNumber = 0)
        : RuntimeException(std::move(message), errorNumber), m_line(line), m_node(std::move(node))
    {
    }
    QString ClassName() const override { return QStringLiteral("XmlException"); }
    int Line() const { return m_line; }
    QString Node() const { return m_node; }

private:
    int m_line;
    QString m_node;
};
