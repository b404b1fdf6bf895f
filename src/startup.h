#pragma once
#include <qcoro/qcorotask.h>

class AppWindow;

// The start-up sequence: login record, translations, screen size, design size,
// window, settings fetch, root application.
QCoro::Task<> startApplication(AppWindow &window);
