// Pieces of the C++ runtime replaced in a static Windows program.
//
// The project is built without exceptions, but libstdc++'s archive is not,
// and it is not split per function: its operator new throws std::bad_alloc,
// its __throw_* helpers throw std::length_error and friends (whose classes
// bring a second, reference-counted string implementation), and its default
// terminate handler brings the whole demangler and printf. Any one of them
// links the unwinder and the exception runtime for paths the programs never
// take. Here each of them ends the program at once and
// loudly: the reason on standard error, then abort(), which in a window
// program shows the C runtime's "abnormal program termination" box.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
[[noreturn]] void Fail(const char* What) {
    std::fputs(What, stderr);
    std::fputc('\n', stderr);
    std::abort();
}
}  // namespace

// No new_handler is ever installed, so running out of memory ends the program.
void* operator new(std::size_t Size) {
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    Fail("out of memory");
}
void* operator new[](std::size_t Size) { return operator new(Size); }
// The forms that may fail say so with null, as they must.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return std::malloc(Size ? Size : 1); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return std::malloc(Size ? Size : 1); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// Every thrower of libstdc++'s functexcept.o, so that none of it is linked,
// and the one of std::function.
namespace std {
void __throw_bad_alloc() { Fail("out of memory"); }
void __throw_bad_array_new_length() { Fail("bad array new length"); }
void __throw_bad_cast() { Fail("bad cast"); }
void __throw_bad_typeid() { Fail("bad typeid"); }
void __throw_bad_exception() { Fail("bad exception"); }
void __throw_bad_function_call() { Fail("bad function call"); }
void __throw_logic_error(const char* What) { Fail(What); }
void __throw_domain_error(const char* What) { Fail(What); }
void __throw_invalid_argument(const char* What) { Fail(What); }
void __throw_length_error(const char* What) { Fail(What); }
void __throw_out_of_range(const char* What) { Fail(What); }
void __throw_out_of_range_fmt(const char* What, ...) { Fail(What); }
void __throw_runtime_error(const char* What) { Fail(What); }
void __throw_range_error(const char* What) { Fail(What); }
void __throw_overflow_error(const char* What) { Fail(What); }
void __throw_underflow_error(const char* What) { Fail(What); }
}  // namespace std
