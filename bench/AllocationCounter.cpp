// The replaced global allocation functions. The dynamic linker binds every library's calls to
// operator new and malloc to the definitions of the executable, which is what lets one counter
// see the allocations made inside the shared libraries.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Under a sanitizer, which brings its own malloc, only operator new is counted.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SCHEDCONV_BENCH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SCHEDCONV_BENCH_SANITIZED 1
#endif

#if defined(__GLIBC__) && !defined(SCHEDCONV_BENCH_SANITIZED)
#define SCHEDCONV_BENCH_COUNT_MALLOC 1
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}
#else
#define SCHEDCONV_BENCH_COUNT_MALLOC 0
#endif

namespace {

// Per thread, so no atomic operation is added to each allocation.
thread_local std::uint64_t t_allocations = 0;

#if SCHEDCONV_BENCH_COUNT_MALLOC
// Operator new is counted by the malloc below.
void* Allocate(std::size_t size) noexcept {
    return malloc(size == 0 ? 1 : size);
}
void Release(void* pointer) noexcept {
    __libc_free(pointer);
}
#else
void* Allocate(std::size_t size) noexcept {
    ++t_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void Release(void* pointer) noexcept {
    std::free(pointer);
}
#endif

void* AllocateOrThrow(std::size_t size) {
    void* pointer = Allocate(size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    return pointer;
}

}  // namespace

#if SCHEDCONV_BENCH_COUNT_MALLOC
extern "C" {
void* malloc(std::size_t size) noexcept {
    ++t_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_realloc(pointer, size);
}
void free(void* pointer) noexcept {
    __libc_free(pointer);
}
}
#endif

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}

namespace schedconv::bench {

std::uint64_t AllocationCount() noexcept {
    return t_allocations;
}

bool CountsMalloc() noexcept {
    return SCHEDCONV_BENCH_COUNT_MALLOC != 0;
}

}  // namespace schedconv::bench
