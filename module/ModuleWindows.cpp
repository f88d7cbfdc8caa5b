// The DLL's entry point records the library's own module handle at load, before any host code
// can call in.
#include "module/OwnModule.h"

// The module the linker put this code into. The DLL's entry point receives the same handle;
// it stands in where no entry point runs: tests that link the library's objects straight into
// a program, which then carries the string table itself.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace schedconv::module {
namespace {
HMODULE g_ownModule = nullptr;  // written once, under the loader lock, before any call in
}  // namespace

HMODULE OwnModule() noexcept {
    return g_ownModule != nullptr ? g_ownModule : reinterpret_cast<HMODULE>(&__ImageBase);
}

}  // namespace schedconv::module

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        schedconv::module::g_ownModule = instance;
        DisableThreadLibraryCalls(instance);  // the library keeps no per-thread state
    }
    return TRUE;
}
