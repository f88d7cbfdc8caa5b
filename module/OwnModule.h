// Windows: the handle of the module the library is part of, through which its own resources
// (the catalogue's string table) are loaded, whatever program has loaded it.
#ifndef SCHEDCONV_MODULE_OWNMODULE_H
#define SCHEDCONV_MODULE_OWNMODULE_H

#include <windows.h>

namespace schedconv::module {

// The library's own module: the DLL, never the host program that loaded it.
HMODULE OwnModule() noexcept;

}  // namespace schedconv::module

#endif  // SCHEDCONV_MODULE_OWNMODULE_H
