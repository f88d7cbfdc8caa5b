// The library's module context: which module's catalogue a look-up reads. Each text
// operation selects the library's own for its whole length and restores the caller's on
// every exit. There is nothing to switch: the compiled table belongs to the library, and on
// Windows every look-up names the library's own module handle (module/OwnModule.h), so no
// thread state decides where a text comes from.
#ifndef SCHEDCONV_MODULE_MODULE_H
#define SCHEDCONV_MODULE_MODULE_H

namespace schedconv::module {

class OwnModuleContext {
public:
    OwnModuleContext() = default;
    OwnModuleContext(const OwnModuleContext&) = delete;
    OwnModuleContext& operator=(const OwnModuleContext&) = delete;
    ~OwnModuleContext() = default;
};

}  // namespace schedconv::module

#endif  // SCHEDCONV_MODULE_MODULE_H
