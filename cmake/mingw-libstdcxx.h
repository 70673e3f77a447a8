/* Read first in every i686 MinGW C++ compilation
 * (toolchain-i686-w64-mingw32.cmake): two settings of libstdc++'s headers
 * that GCC 12 and GCC 14 must both see alike.
 *
 * Threads. The programs target XP (_WIN32_WINNT 0x0501), so the Windows
 * headers declare nothing newer. GCC 13 and later build their libstdc++ with
 * the win32 thread model for Vista and later: its <bits/gthr-default.h>
 * gives the condition variable type only where _WIN32_WINNT is 0x0600 or
 * more, yet <bits/std_mutex.h>, which <memory> includes, needs it whatever
 * the target. That header alone is read here with 0x0600; it declares its
 * own types and includes no Windows header, so the rest of the Windows API
 * is still seen as XP's. Nothing of ours waits on a condition variable;
 * should a program come to (and so import a Vista function), the test of its
 * import table fails. GCC 12's header does not look at _WIN32_WINNT.
 *
 * Strings. GCC 14 declares basic_string<char>::_M_replace_cold an explicit
 * instantiation of the library's even in C++20, so every string assignment
 * links string-inst.o, which is built with exceptions and brings the
 * unwinder and the exception runtime into programs that never throw.
 * libstdc++'s own setting -1 of _GLIBCXX_EXTERN_TEMPLATE leaves out
 * basic_string's explicit instantiations alone, so that its members are
 * compiled here, without exceptions, as GCC 12 compiles all of them in
 * C++20. */
#ifdef __cplusplus
#pragma push_macro("_WIN32_WINNT")
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
/* c++config.h first, as every libstdc++ header has it: its os_defines.h
   hides the Windows API from gthr-default.h (__GTHREAD_HIDE_WIN32API). */
#include <bits/c++config.h>
#include <bits/gthr.h>
#pragma pop_macro("_WIN32_WINNT")
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
#endif
