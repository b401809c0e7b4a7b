/*
 * Checks how a port number becomes a device name, how a change of the control byte becomes moves
 * of the modem lines, and how a device that cannot key is refused. No keying hardware is needed:
 * missing paths, a plain file and a pseudo-terminal stand in for it, passed through environment
 * variables that a guard puts back. The last test follows a refusal up into the keyer, which has
 * to end with no port open and the error text kept.
 */
#include "platform/linux/keying_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "keyer/morse.h"
#include "support/harness.h"

namespace kelp::platform::linux_platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // A null value removes the variable for the guard's lifetime. The name is kept as a pointer,
    // so it must outlive the guard.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate what getenv
        // returned. The flag tells a variable that was empty from one that was not set.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(KeyingDevice, UsualNamesUnlessTheEnvironmentNamesAnother) {
    ScopedEnv com1("KELP_COM1", nullptr), com4("KELP_COM4", nullptr), lpt1("KELP_LPT1", nullptr),
        lpt2("KELP_LPT2", nullptr);
    // Serial ports count from ttyS0 and parallel ones start again at parport0, so port 4 is ttyS3
    // and port 5 is parport0. A number outside the range gives an empty name.
    EXPECT_EQ(KeyingDevice(1), "/dev/ttyS0");
    EXPECT_EQ(KeyingDevice(4), "/dev/ttyS3");
    EXPECT_EQ(KeyingDevice(5), "/dev/parport0");
    EXPECT_EQ(KeyingDevice(6), "/dev/parport1");
    EXPECT_EQ(KeyingDevice(0), "");
    EXPECT_EQ(KeyingDevice(7), "");
    {
        // These guards end before the outer ones, so the variables go back to unset first and to
        // their original values at the end of the test.
        ScopedEnv usb("KELP_COM1", "/dev/ttyUSB0");
        // An empty value counts as not set, so port 6 keeps its usual name.
        ScopedEnv empty("KELP_LPT2", "");
        EXPECT_EQ(KeyingDevice(1), "/dev/ttyUSB0");
        EXPECT_EQ(KeyingDevice(2), "/dev/ttyS1");  // only the variable of that port counts
        EXPECT_EQ(KeyingDevice(6), "/dev/parport1");
    }
}

TEST(SerialLineChange, ControlByteBitsMoveDtrAndRtsOnlyWhenTheyChange) {
    struct Case {
        std::uint8_t before, after;
        int raise, drop;
    };
    // Bit 0 is the key on DTR and bit 1 is PTT on RTS. From 0x01 to 0x02, bit 1 is newly set and
    // raises RTS while bit 0 is cleared and drops DTR.
    const Case cases[] = {
        {0x00, 0x02, TIOCM_RTS, 0},              // PTT on
        {0x02, 0x03, TIOCM_DTR, 0},              // key down
        {0x03, 0x02, 0, TIOCM_DTR},              // key up
        {0x02, 0x00, 0, TIOCM_RTS},              // PTT off
        {0x03, 0x00, 0, TIOCM_DTR | TIOCM_RTS},  // straight to idle
        {0x00, 0x03, TIOCM_DTR | TIOCM_RTS, 0},  // both at once
        {0x01, 0x02, TIOCM_RTS, TIOCM_DTR},      // one up, one down
        {0x03, 0x03, 0, 0},                      // no change, no system call
        {0x00, 0xFC, 0, 0},                      // the other bits drive nothing
    };
    for (const Case& c : cases) {
        const ModemChange change = SerialLineChange(c.before, c.after);
        EXPECT_EQ(change.raise, c.raise) << int(c.before) << " -> " << int(c.after);
        EXPECT_EQ(change.drop, c.drop) << int(c.before) << " -> " << int(c.after);
    }
}

struct TempFile {
    TempFile() {
        // mkstemp writes the chosen name into this array, so it cannot be a string literal.
        char name[] = "/tmp/kelp-port-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) ::close(fd);
        path = name;
    }
    ~TempFile() { ::unlink(path.c_str()); }
    std::string path;
};

TEST(LinuxKeyingPort, DevicesThatCannotKeyAreRefusedWithTheDeviceAndTheReason) {
    TempFile plain;
    // O_NOCTTY keeps the terminal from becoming the test's controlling one. The master stays open
    // through all the cases, since the slave device goes away with it.
    const int pty = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(pty, 0);
    ASSERT_EQ(grantpt(pty), 0);
    ASSERT_EQ(unlockpt(pty), 0);
    // ptsname returns a static buffer that a later call may overwrite, so the name is copied.
    const std::string terminal = ptsname(pty);
    struct Case {
        const char* variable;
        int port;
        std::string device;
        const char* reason;
    };
    // The plain file and the pseudo-terminal can be opened but do not support the port's ioctl
    // calls, which gives ENOTTY; a missing path fails with ENOENT.
    const Case cases[] = {
        {"KELP_COM1", 1, "/nonexistent/ttyS9", "No such file or directory"},
        {"KELP_COM2", 2, plain.path, "Inappropriate ioctl for device"},  // no modem lines
        {"KELP_COM3", 3, terminal, "Inappropriate ioctl for device"},    // a pseudo-terminal
        {"KELP_LPT1", 5, plain.path, "Inappropriate ioctl for device"},  // no ppdev
        {"KELP_LPT2", 6, "/nonexistent/parport7", "No such file or directory"},
    };
    for (const Case& c : cases) {
        ScopedEnv env(c.variable, c.device.c_str());
        LinuxKeyingPort port;
        std::string error;
        EXPECT_FALSE(port.Open(c.port, error)) << c.device;
        // The whole text is compared, so the device comes first and the system's reason follows.
        EXPECT_EQ(error, c.device + ": " + c.reason);
        port.Write(0x03);  // nothing to write to, nothing happens
        EXPECT_EQ(port.Read(), 0);
        port.Close();
    }
    ::close(pty);
}

TEST(LinuxKeyingPort, TheKeyerTreatsAFailedDeviceAsNoPort) {
    ScopedEnv env("KELP_COM1", "/nonexistent/ttyS9");
    testing::TestProgram t;
    LinuxKeyingPort port;
    auto view = t.fake.View();
    // Everything but the port comes from the fake platform; the real port takes its place so that
    // the failure is a genuine one.
    Program p(Platform{view.screen, view.keyboard, view.clock, view.speaker, port, view.files,
                       view.memory});
    p.setup.CwPort = 1;
    // Enter is queued beforehand, since nothing can press a key once the call below is running.
    t.keys().Key(13);
    keyer::SetUpCwPort(p);
    EXPECT_FALSE(p.keyer.PortOpen);
    EXPECT_EQ(p.keyer.PortError, "/nonexistent/ttyS9: No such file or directory");
}

}  // namespace
}  // namespace kelp::platform::linux_platform
