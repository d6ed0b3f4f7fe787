// Compiled with one include chosen by the build: the layering checks expect
// an undeclared include to stop the compiler.
#include PROBE_INCLUDE

int probeSymbol()
{
    return 0;
}
