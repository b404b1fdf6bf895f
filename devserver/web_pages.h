#pragma once
// The backend's own web pages: the start page, the teacher console and the user guide.
#include <QByteArray>

namespace devserver {

QByteArray indexPage();
QByteArray teacherPage();
QByteArray guidePage();

} // namespace devserver
