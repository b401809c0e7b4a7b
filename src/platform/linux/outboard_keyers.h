#pragma once
// The outboard keyer Options.ini's [keyer] section names, on its Linux link: cwdaemon over a
// connected UDP socket, a Winkeyer on a serial line. The link is opened by Open; destroying the
// device closes it (host close for the Winkeyer) on every way out.
#include <memory>

#include "link/options.h"
#include "platform/cw_device.h"
#include "platform/platform.h"
#include "platform/rig.h"

namespace kelp::platform::linux_platform {

// Null for `lines` (the keying port), and for `rig` without a [rig] section (the radio's keyer
// goes through the rig link).
std::unique_ptr<CwDevice> MakeCwDevice(const link::Options& options, Clock& clock, Rig& rig);

}  // namespace kelp::platform::linux_platform
