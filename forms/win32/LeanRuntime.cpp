// Pieces of the C++ runtime replaced for a small static Windows build.
//
// libstdc++'s archive is not split per function: its default terminate
// handler brings the whole demangler (about 46 KB), and the helpers that
// throw std::length_error and friends bring the exception classes' second
// (reference-counted) string implementation. The program never expects
// either path; where one is reached anyway, it still ends loudly, with the
// reason, through the application's own error report.
#include <cstdlib>

#include "forms/Classes.h"

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// Every thrower of libstdc++'s functexcept.o, so that none of it is linked.
namespace std {
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_cast() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_bad_exception() { std::abort(); }
void __throw_logic_error(const char* What) { throw Exception(What); }
void __throw_domain_error(const char* What) { throw Exception(What); }
void __throw_invalid_argument(const char* What) { throw Exception(What); }
void __throw_length_error(const char* What) { throw Exception(What); }
void __throw_out_of_range(const char* What) { throw Exception(What); }
void __throw_out_of_range_fmt(const char* What, ...) { throw Exception(What); }
void __throw_runtime_error(const char* What) { throw Exception(What); }
void __throw_range_error(const char* What) { throw Exception(What); }
void __throw_overflow_error(const char* What) { throw Exception(What); }
void __throw_underflow_error(const char* What) { throw Exception(What); }
}  // namespace std
