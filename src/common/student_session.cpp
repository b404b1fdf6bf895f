#include "student_session.h"

StudentSession &StudentSession::instance()
{
    static StudentSession session;
    return session;
}

void StudentSession::loggedIn(qint64 previousId, qint64 id)
{
    // A re-login by the same student may keep what the pages hold.
    if (previousId == 0 || previousId != id) {
        ++m_student;
        emit studentChanged();
    }
}
