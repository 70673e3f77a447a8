// The page's heap, in place of Emscripten's allocators: a list of free
// blocks for each power of two, filled from the top of the memory. A page
// makes its one form at start and then only short strings, a few dozen
// blocks in all, so rounding up to a power of two costs little memory, and
// the module carries none of the code of a general heap that splits and
// merges blocks, as emmalloc does.
#include <cstddef>
#include <cstdint>
#include <cerrno>
#include <cstring>

// The first byte after the module's data and stack, which the linker defines.
extern "C" unsigned char __heap_base;

namespace {

// Each block starts with its class, the log2 of its size with this header
// included, padded so that what the caller gets is aligned as malloc
// promises (16).
constexpr std::size_t Header = 16;
constexpr int MinClass = 5;   // 32 bytes: 16 of header, 16 to use
constexpr int MaxClass = 31;  // 2 GiB, beyond any page's memory
constexpr std::size_t PageSize = 65536;

struct Free {
    Free* next;
};

Free* free_lists[MaxClass + 1];

// Where the next new block goes: set at the first malloc, which may come
// before this file's own initialisers have run. Every block is a multiple of
// 16 long, so once the top is aligned to 16 it stays so.
std::uintptr_t top;

int ClassOf(std::size_t size) {
    int c = MinClass;
    while (c < MaxClass && (std::size_t{1} << c) - Header < size) ++c;
    return c;
}

int& ClassOfBlock(void* p) { return *reinterpret_cast<int*>(static_cast<unsigned char*>(p) - Header); }

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    const int c = ClassOf(size);
    const std::size_t block = std::size_t{1} << c;
    if (block - Header < size) return nullptr;
    if (Free* f = free_lists[c]) {
        free_lists[c] = f->next;
        return f;
    }
    // The memory is the module's initial memory, never grown: growing it
    // would leave the runtime's views of it on the old buffer.
    if (!top) top = (reinterpret_cast<std::uintptr_t>(&__heap_base) + 15) & ~std::uintptr_t{15};
    const std::size_t end = __builtin_wasm_memory_size(0) * PageSize;
    if (end - top < block) return nullptr;
    void* p = reinterpret_cast<void*>(top + Header);
    top += block;
    ClassOfBlock(p) = c;
    return p;
}

void free(void* p) {
    if (!p) return;
    Free* f = static_cast<Free*>(p);
    const int c = ClassOfBlock(p);
    f->next = free_lists[c];
    free_lists[c] = f;
}

void* calloc(std::size_t count, std::size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    void* p = malloc(count * size);
    if (p) std::memset(p, 0, count * size);
    return p;
}

void* realloc(void* p, std::size_t size) {
    if (!p) return malloc(size);
    const std::size_t room = (std::size_t{1} << ClassOfBlock(p)) - Header;
    if (size <= room) return p;
    void* q = malloc(size);
    if (q) {
        std::memcpy(q, p, room);
        free(p);
    }
    return q;
}

// Every block is aligned to 16 already, and nothing here asks for more; a
// larger alignment is refused, as the function may (libc++ names it for
// over-aligned new, which no code of the layer uses).
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    if (alignment > Header) return ENOMEM;
    void* p = malloc(size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
