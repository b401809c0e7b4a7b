#pragma once
// Free memory: what the kernel reports as available.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace kelp::platform::linux_platform {

// The MemAvailable line of /proc/meminfo, in bytes.
std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo);

class LinuxMemory : public Memory {
  public:
    std::uint64_t LargestFreeBlock() override;
};

}  // namespace kelp::platform::linux_platform
