// The library's module context: which module's catalogue a look-up reads. Each text
// operation selects the library's own for its whole length and restores the caller's on
// every exit. Here the catalogue is compiled into the library, so there is nothing to switch.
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
