#pragma once
// Who is signed in, as far as the pages care. On a shared computer one student's
// interview, lists, selections and ratings must never show to the next: controllers
// that hold per-student state listen here and start clean.
#include <QObject>

class StudentSession : public QObject
{
    Q_OBJECT
public:
    static StudentSession &instance();

    // After a successful login: `previousId` is the student of the record before it
    // (0 when there was none, as after an expired login removed it).
    void loggedIn(qint64 previousId, qint64 id);
    void loggedOut() { emit leaving(); }
    // Which student is signed in, as a number that changes with every change of
    // student (0 before the first login of the run): state kept per student is
    // checked against it.
    quint64 student() const { return m_student; }

signals:
    // An explicit log-out: the live interview ends with it.
    void leaving();
    // A login by another student than the previous one, or after one that is not
    // known any more: every page drops what it held for the earlier student.
    void studentChanged();

private:
    StudentSession() = default;
    quint64 m_student = 0;
};
