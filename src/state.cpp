/*
 * Builds the state on first use and never deletes it.
 */
#include "state.h"

AppState &appState()
{
    static AppState *state = new AppState;
    return *state;
}
