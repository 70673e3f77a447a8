/* Read first in every i686 MinGW compilation (toolchain-i686-w64-mingw32.cmake).
 *
 * The programs target XP (_WIN32_WINNT 0x0501), so the Windows headers
 * declare nothing newer. GCC 13 and later build their libstdc++ with the
 * win32 thread model for Vista and later: its <bits/gthr-default.h> gives
 * the condition variable type only where _WIN32_WINNT is 0x0600 or more, yet
 * <bits/std_mutex.h>, which <memory> includes, needs it whatever the target.
 * That header alone is read here with 0x0600; it declares its own types and
 * includes no Windows header, so the rest of the Windows API is still seen as
 * XP's. Nothing of ours waits on a condition variable; should a program come
 * to (and so import a Vista function), the test of its import table fails.
 * GCC 12's header does not look at _WIN32_WINNT, so this changes nothing
 * there. */
#ifdef __cplusplus
#pragma push_macro("_WIN32_WINNT")
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <bits/gthr.h>
#pragma pop_macro("_WIN32_WINNT")
#endif
