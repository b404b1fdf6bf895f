#pragma once
// App-wide state flags and the translations table, live for the whole run.
#include "component/messages/messages.h"
#include "toolkit/observable.h"

struct AppState
{
    Messages message;
    Observable<bool> waterMark{true};
    Observable<bool> sidebarShow{true};
    Observable<bool> sidebarExpanded{true};
};

AppState &appState();
