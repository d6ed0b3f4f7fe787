#include "DisplayCheck.h"

// A Windows session always has its desktop to show the windows on; a
// platform named by -platform or QT_QPA_PLATFORM (offscreen) needs none.
bool graphicalDisplayFound(int, const char* const*)
{
    return true;
}
