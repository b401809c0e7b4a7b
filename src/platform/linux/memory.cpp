/*
 * Estimates free memory from the first source that answers: the kernel's MemAvailable line, then
 * the free physical pages, then a fixed amount, so the caller gets a figure in each case.
 */
#include "platform/linux/memory.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace kelp::platform::linux_platform {

std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo) {
    constexpr std::string_view kLabel = "MemAvailable:";
    std::size_t at = 0;
    while (at < meminfo.size()) {
        std::size_t end = meminfo.find('\n', at);
        if (end == std::string_view::npos) end = meminfo.size();
        std::string_view line = meminfo.substr(at, end - at);
        // On a last line without a newline this goes one past the size, which ends the loop.
        at = end + 1;
        if (!line.starts_with(kLabel)) continue;
        line.remove_prefix(kLabel.size());
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        std::uint64_t value = 0;
        auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        // A label with no number, or one too large for 64 bits, counts as no answer and sends
        // LargestFreeBlock to its fallback instead of reporting zero.
        if (error != std::errc{} || rest == line.data()) return std::nullopt;
        std::string_view unit(rest, static_cast<std::size_t>(line.data() + line.size() - rest));
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        // "2048 kB" becomes 2097152 bytes; without the unit the number is taken as bytes. A
        // product that would overflow is capped instead of wrapping.
        if (unit.starts_with("kB")) {
            if (value > UINT64_MAX / 1024) return UINT64_MAX;
            value *= 1024;
        }
        return value;
    }
    return std::nullopt;
}

std::uint64_t LinuxMemory::LargestFreeBlock() {
    std::ifstream file("/proc/meminfo");
    std::stringstream text;
    text << file.rdbuf();
    if (auto bytes = ParseMemAvailable(text.str())) return *bytes;
    // No meminfo (a restricted container): the free physical pages.
    const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell, which must not reach the unsigned product.
    if (pages > 0 && size > 0)
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
    return std::uint64_t{64} << 20;
}

}  // namespace kelp::platform::linux_platform
