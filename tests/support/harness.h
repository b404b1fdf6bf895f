#pragma once
// What every test folder shares to set the program up and put it back: the client
// pointed at a development backend, the toasts recorded, and the program's single
// instances returned to how a fresh start finds them. Fixtures build on these rather
// than on resets of their own, so a new single instance is reset in one place.
#include <QMetaObject>
#include <QObject>
#include <QStringList>

namespace devserver {
class DevServer;
}

// The client's addresses (REST, object store, dialogue channel) at `server`.
void useBackend(const devserver::DevServer &server);

// Removes every route and controller, ends the home session, closes the toasts, the
// dialogue channel and the countdown, and puts the global flags back. Pages go first,
// while the shared instances they close are still this test's; what they posted to
// be deleted is deleted before it returns.
void resetProgram();

// Every toast text shown while it lives, in order.
class ToastLog : public QObject
{
public:
    ToastLog();
    QStringList texts() const { return m_texts; }
    bool contains(const QString &text) const { return m_texts.contains(text); }
    int count(const QString &text) const { return int(m_texts.count(text)); }

private:
    QStringList m_texts;
};
