// The Linux platform goes here.
namespace kelp::platform::linux_platform {
void Placeholder() {}
}  // namespace kelp::platform::linux_platform
