#pragma once
// A shared library loaded at run time, for the libraries only some stations need: a start
// never pays for loading them.
#include <dlfcn.h>

namespace kelp::platform::linux_platform {

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary() { Close(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the library by its file name (with its version); false when it cannot be loaded.
    bool Open(const char* fileName) {
        if (handle_ == nullptr) handle_ = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        return handle_ != nullptr;
    }
    bool IsOpen() const { return handle_ != nullptr; }
    void Close() {
        if (handle_ != nullptr) ::dlclose(handle_);
        handle_ = nullptr;
    }
    // Points `function` at the library's symbol `name`; false when it has none.
    template <typename F>
    bool Find(F& function, const char* name) {
        function = reinterpret_cast<F>(::dlsym(handle_, name));
        return function != nullptr;
    }

  private:
    void* handle_ = nullptr;
};

}  // namespace kelp::platform::linux_platform
