/*
 * Keeps one AppState that is created on first call and returned by reference to every caller.
 */
#include "foundation/appstate.h"

AppState &appState()
{
    static AppState state;
    return state;
}
