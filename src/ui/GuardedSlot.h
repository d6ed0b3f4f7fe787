#pragma once

#include "core/ErrorGuard.h"

// A slot that runs a window's handler through the default error display.
template <class Window>
auto guardedSlot(ErrorGuard& guard, Window* window, void (Window::*handler)())
{
    return [&guard, window, handler] { guard.run([window, handler] { (window->*handler)(); }); };
}
