/*
 * Builds the keyer device the options ask for and, for the two with a link of their own, ties the
 * device and the link into one object. MakeCwDevice only fills in settings and the address;
 * nothing is opened until Open, which opens the link, then the keyer on it, then arms what a crash
 * should send. After that the calls pass straight to the keyer, and destruction closes the keyer
 * while its link still exists.
 */
#include "platform/linux/outboard_keyers.h"

#include "link/cwdaemon.h"
#include "link/rig_keyer.h"
#include "link/winkeyer.h"
#include "platform/linux/cw_links.h"

namespace kelp::platform::linux_platform {

namespace {

// A device on a link it owns: Open opens the link first, the rest goes to the device.
template <class Link, class Keyer>
class LinkedKeyer : public CwDevice {
  public:
    template <class Settings>
    LinkedKeyer(Clock& clock, Settings settings) : keyer_(link_, clock, std::move(settings)) {}
    // Runs before the members are destroyed, so the keyer can still write its closing bytes to
    // link_.
    ~LinkedKeyer() override { keyer_.Close(); }
    LinkedKeyer(const LinkedKeyer&) = delete;
    LinkedKeyer& operator=(const LinkedKeyer&) = delete;

    std::string_view Name() const override { return keyer_.Name(); }
    bool Open(std::string& error, std::string& note) override {
        // The order matters: the keyer talks over the link as it opens, and a failed link leaves
        // its reason in `error` without trying the keyer.
        if (!OpenLink(error) || !keyer_.Open(error, note)) return false;
        ArmCrashRelease();
        return true;
    }
    void Send(const std::vector<CwPart>& parts) override { keyer_.Send(parts); }
    void SetSpeed(int wpm) override { keyer_.SetSpeed(wpm); }
    void SetPttDelay(int ms) override { keyer_.SetPttDelay(ms); }
    void HoldPtt(bool on) override { keyer_.HoldPtt(on); }
    void Abort() override { keyer_.Abort(); }
    CwStatus Poll() override { return keyer_.Poll(); }
    void Close() override { keyer_.Close(); }

    // Set after construction and read by OpenLink, so it must be filled in before Open.
    std::string where;  // host:port or the serial device

  private:
    // Has no general body: a new pair of link and keyer needs its own specialisation, placed
    // before MakeCwDevice uses it.
    bool OpenLink(std::string& error);
    void ArmCrashRelease() {}

    Link link_;  // before the keyer, which writes to it until it is destroyed
    Keyer keyer_;
};

template <>
bool LinkedKeyer<UdpLink, link::CwdaemonKeyer>::OpenLink(std::string& error) {
    if (link_.Open(where, error)) return true;
    error = "cwdaemon at " + error;
    return false;
}

template <>
bool LinkedKeyer<SerialLink, link::WinkeyerKeyer>::OpenLink(std::string& error) {
    if (link_.Open(where, 1200, error)) return true;
    error = "Winkeyer on " + error;
    return false;
}

// A crash still gives a serial keyer clear-buffer and host close.
template <>
void LinkedKeyer<SerialLink, link::WinkeyerKeyer>::ArmCrashRelease() {
    // The length is given because the second byte is zero: without it the view would end after one
    // byte.
    link_.SetCrashBytes(std::string_view("\x0A\x00\x03", 3));
}

}  // namespace

std::unique_ptr<CwDevice> MakeCwDevice(const link::Options& options, Clock& clock, Rig& rig) {
    const link::KeyerOptions& k = options.keyer;
    if (k.device == link::KeyerDevice::Cwdaemon) {
        link::CwdaemonSettings s;
        s.address = k.cwdaemon;
        s.weight = k.weight;
        s.sidetone = k.sidetone;
        s.pitch = options.sidetone.pitch;
        auto device = std::make_unique<LinkedKeyer<UdpLink, link::CwdaemonKeyer>>(clock, s);
        device->where = k.cwdaemon;
        return device;
    }
    if (k.device == link::KeyerDevice::Winkeyer) {
        link::WinkeyerSettings s;
        s.device = k.winkeyer;
        s.weight = k.weight;
        s.sidetone = k.sidetone;
        s.pitch = options.sidetone.pitch;
        auto device = std::make_unique<LinkedKeyer<SerialLink, link::WinkeyerKeyer>>(clock, s);
        device->where = k.winkeyer;
        return device;
    }
    // The radio's keyer uses the caller's rig, so it needs no LinkedKeyer.
    if (k.device == link::KeyerDevice::Rig && options.rig.enabled)
        return std::make_unique<link::RigKeyer>(rig, clock);
    return nullptr;
}

}  // namespace kelp::platform::linux_platform
