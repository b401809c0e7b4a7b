#include "platform/linux/nats_api.h"

#include <dlfcn.h>

#include <type_traits>

namespace kelp::platform::linux_platform {

namespace {

constexpr const char* kLibrary = "libnats.so.3.4";

struct Loaded {
    NatsApi api;
    std::string error;  // empty when every call was found
};

Loaded Load() {
    Loaded loaded;
    // Never closed: the library's threads may still run when a link ends.
    void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        loaded.error = "libnats3.4 missing";  // the Debian package
        return loaded;
    }
    const auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
        if (function == nullptr && loaded.error.empty()) {
            loaded.error = "libnats3.4 unusable";  // a call of it is missing
        }
    };
#define KELP_NATS_FIND(name) find(loaded.api.name, #name);
    KELP_NATS_CALLS(KELP_NATS_FIND)
#undef KELP_NATS_FIND
    return loaded;
}

}  // namespace

const NatsApi* LoadNats(std::string& error) {
    static const Loaded loaded = Load();
    error = loaded.error;
    return loaded.error.empty() ? &loaded.api : nullptr;
}

}  // namespace kelp::platform::linux_platform
