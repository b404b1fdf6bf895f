#pragma once
#include <QByteArray>
#include <QString>
#include <exception>
#include <stdexcept>

// The one error type that travels through the program's coroutines. Its text is
// what "{error}" shows in console lines and toasts.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) { }
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Text of any caught exception: AppError's message, or what() of others.
inline QString errorText(const std::exception &e)
{
    if (auto *app = dynamic_cast<const AppError *>(&e))
        return app->message();
    return QString::fromUtf8(e.what());
}

inline QString errorText(std::exception_ptr p)
{
    try {
        if (p)
            std::rethrow_exception(p);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}
