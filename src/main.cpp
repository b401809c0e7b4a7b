// The program on Linux: builds the real platform on the working directory, runs the logger,
// and puts the terminal back on every way out before the report is printed.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "export/export_command.h"
#include "keyer/morse.h"
#include "link/options.h"
#include "operating/main_loop.h"
#include "platform/linux/audio.h"
#include "platform/linux/clock.h"
#include "platform/linux/cluster_socket.h"
#include "platform/linux/folder_lock.h"
#include "platform/linux/hamlib_rig.h"
#include "platform/linux/keyboard.h"
#include "platform/linux/keying_port.h"
#include "platform/linux/keying_thread.h"
#include "platform/linux/memory.h"
#include "platform/linux/nats_station.h"
#include "platform/linux/outboard_keyers.h"
#include "platform/linux/signals.h"
#include "platform/linux/speaker.h"
#include "platform/linux/station_server.h"
#include "platform/linux/terminal.h"
#include "platform/linux/udp_broadcast.h"
#include "platform/posix_files.h"
#include "platform/tone_output.h"
#include "ui/program.h"

#ifndef KELP_VERSION
#define KELP_VERSION "0.1.0"
#endif

namespace {

namespace lp = kelp::platform::linux_platform;

constexpr const char* kHelp =
    "Usage: kelp [--help | --version]\n"
    "       kelp export cabrillo|adif|summary [LOG]\n"
    "       kelp export --station cabrillo|adif|summary [LOG]\n"
    "       kelp report [LOG]\n"
    "       kelp report --station [LOG]\n"
    "       kelp station-server [--listen HOST:PORT] [--cluster HOST:PORT --routes LIST] ...\n"
    "\n"
    "A full-screen contest logger for CW contests. Run it in the folder that holds the\n"
    "contest's files (KELP.ini, Texts.lst, Points.lst, Stns.dta, the log); it reads and\n"
    "writes them there. It needs a terminal of at least 80 x 25 cells and a UTF-8 locale.\n"
    "\n"
    "Keying ports: COM1..COM4 are /dev/ttyS0../dev/ttyS3, LPT1 and LPT2 /dev/parport0 and\n"
    "/dev/parport1; the environment variables KELP_COM1..KELP_COM4, KELP_LPT1 and KELP_LPT2\n"
    "name another device (for example KELP_COM1=/dev/ttyUSB0).\n"
    "\n"
    "Commands:\n"
    "  export cabrillo [LOG]  write the log as Cabrillo 3.0, <call>.cbr beside it\n"
    "  export adif [LOG]      write the log as ADIF 3.1, <call>.adi beside it\n"
    "  export summary [LOG]   write the plain-text summary, <call>.sum beside it\n"
    "  report [LOG]           write the report with charts, <call>.html beside it\n"
    "LOG is the contest log; without it, the own call's log named in KELP.ini. The same\n"
    "three files are written at every confirmed quit (unless at_quit = no in the [export]\n"
    "section of Options.ini), and the report with them (unless report = no there). The path\n"
    "written is printed; on a problem nothing is written and the exit code is 1.\n"
    "\n"
    "Keys: Alt+H shows the help. Ctrl+J does what Ctrl+Enter does on terminals that send\n"
    "Ctrl+Enter as Enter. Inside tmux, set \"set -s escape-time 10\" so Esc answers at once.\n";

// The real platform. Tones go to the sound card or to the PC speaker (silent where the machine
// has none); a keying port that cannot be opened is told on screen and the keyer then works as
// with the port NONE. The keying thread keys the port and switches the sidetone.
struct LinuxPlatform {
    kelp::platform::TextScreen screen;
    lp::Terminal terminal{screen};
    lp::LinuxKeyboard keyboard{terminal};
    lp::LinuxClock clock;
    lp::LinuxSpeaker pcSpeaker;
    lp::LinuxAudio audio{clock};
    kelp::platform::ToneOutput tones{clock, pcSpeaker};
    lp::LinuxKeyingPort port;
    kelp::platform::PosixFiles files{"."};
    // Options.ini, read once: the devices below are made from it, and the program takes it.
    kelp::link::Options options = kelp::link::ReadOptions(files);
    lp::LinuxMemory memory;
    // Started by the program only when Options.ini has a [rig] section.
    lp::HamlibRig rig;
    // The outboard keyer Options.ini's [keyer] section names; opened only when the operator
    // chooses it as the CW port. Destroying it releases it (a Winkeyer gets host close).
    std::unique_ptr<kelp::platform::CwDevice> outboard = lp::MakeCwDevice(options, clock, rig);
    lp::KeyingThread keying{clock, port, tones};
    // Started by the program only when Options.ini names a cluster node.
    lp::ClusterSocket cluster;
    // The broadcasts' queue; its thread starts only when [broadcast] names destinations.
    lp::UdpBroadcast broadcast;
    bool soundCard = false;
    // The station's shared log, with a [station] section: started by the program, which knows
    // the station's call.
    lp::NatsStation station;

    kelp::platform::Platform View() {
        const bool shared = options.station.enabled && !options.station.servers.empty();
        kelp::platform::Platform view{screen,
                                      keyboard,
                                      clock,
                                      tones,
                                      port,
                                      files,
                                      memory,
                                      &rig,
                                      outboard.get(),
                                      soundCard ? &audio : nullptr,
                                      &keying,
                                      &cluster,
                                      shared ? &station : nullptr};
        if (!options.broadcast.destinations.empty()) view.broadcast = &broadcast;
        return view;
    }
};

// The [sidetone] options: the sound card when asked for (or, by default, when it opens), the
// PC speaker otherwise; the pitch; no sidetone at all with "off" (the beeps still sound).
void ChooseTones(LinuxPlatform& machine, const kelp::link::SidetoneOptions& options) {
    using kelp::link::SidetoneOutput;
    if (options.output == SidetoneOutput::Speaker) return;
    std::string error;
    machine.soundCard = machine.audio.Open(options.device, options.volume, error);
    if (machine.soundCard) machine.tones.UseAudio(&machine.audio);
}

// Runs the program until it ends; returns the exit code and the report.
int Run(LinuxPlatform& machine, std::string& report) {
    // The sound card is chosen before the program starts.
    ChooseTones(machine, machine.options.sidetone);
    machine.keying.Start();
    kelp::Program program(machine.View());
    program.options = machine.options;
    auto stop = [](int signal) { throw kelp::ProgramExit{128 + signal, {}}; };
    machine.keyboard.SetStopHook(stop);
    machine.clock.SetBeforeWait([&machine, stop](std::int64_t leftUs) {
        if (const int signal = lp::PendingStopSignal(); signal != 0) stop(signal);
        // A short wait (a Morse element at speed) is not stretched by drawing.
        if (leftUs >= 5000) machine.terminal.Refresh();
    });
    machine.clock.SetInputWatch(machine.terminal.InputFd(),
                                [&machine] { machine.keyboard.Collect(); });
    int code = 0;
    try {
        kelp::operating::ProgramMain(program);
    } catch (const kelp::ProgramExit& exit) {
        code = exit.code;
        report = exit.report;
    } catch (const std::exception& error) {
        code = 70;
        report = std::string("kelp: internal error: ") + error.what();
    } catch (...) {
        code = 70;
        report = "kelp: internal error";
    }
    machine.keyboard.SetStopHook(nullptr);
    machine.clock.SetBeforeWait(nullptr);
    machine.clock.SetInputWatch(-1, nullptr);
    // A transmitter must never stay keyed.
    try {
        kelp::keyer::ReleaseLine(program);
        if (machine.outboard) machine.outboard->Close();
    } catch (...) {
    }
    return code;
}

// `kelp export ...` and `kelp report ...`: the log's folder is the folder the export works in,
// so the temporary file is renamed within one folder and Options.ini is read beside the log.
// `logAt` is the place of the LOG among the words.
int RunExport(const std::vector<std::string>& args, std::size_t logAt = 1) {
    std::vector<std::string> words = args;
    std::string folder = ".";
    if (words.size() == logAt + 1) {
        const std::size_t slash = words[logAt].rfind('/');
        if (slash != std::string::npos) {
            folder = slash == 0 ? "/" : words[logAt].substr(0, slash);
            words[logAt] = words[logAt].substr(slash + 1);
        }
    }
    kelp::platform::PosixFiles files{folder};
    lp::LinuxClock clock;
    const kelp::exports::CommandResult result =
        logAt == 0 ? kelp::exports::RunReportCommand(files, clock.Now(), words, KELP_VERSION)
                   : kelp::exports::RunExportCommand(files, clock.Now(), words, KELP_VERSION);
    std::fputs(result.err.c_str(), stderr);
    for (std::size_t at = 0; at < result.out.size();) {
        const std::size_t end = result.out.find('\n', at);
        const std::string name = result.out.substr(at, end - at);
        std::printf("%s\n", folder == "." ? name.c_str() : (folder + "/" + name).c_str());
        at = end == std::string::npos ? result.out.size() : end + 1;
    }
    return result.code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("kelp " KELP_VERSION);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "export") == 0)
        return RunExport(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1 && std::strcmp(argv[1], "report") == 0)
        return RunExport(std::vector<std::string>(argv + 2, argv + argc), 0);
    if (argc > 1 && std::strcmp(argv[1], "station-server") == 0)
        return lp::RunStationServer(std::vector<std::string>(argv + 2, argv + argc));
    if (argc > 1) {
        std::fprintf(stderr, "kelp: unknown argument \"%s\"\n%s", argv[1],
                     "Usage: kelp [--help | --version | export cabrillo|adif|summary [LOG] |\n"
                     "             report [LOG] | station-server ...]\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    if (!lp::LocaleIsUtf8()) {
        std::fputs("kelp: needs a UTF-8 locale (for example LANG=C.UTF-8)\n", stderr);
        return 1;
    }
    std::string error;
    if (!lp::LockFolder(".", error)) {
        std::fprintf(stderr, "kelp: %s\n", error.c_str());
        return 1;
    }
    lp::InstallSignalHandlers();

    LinuxPlatform machine;
    if (!machine.terminal.Start(error)) {
        std::fprintf(stderr, "kelp: %s\n", error.c_str());
        return 1;
    }
    machine.files.CleanTemporaries();
    std::string report;
    const int code = Run(machine, report);
    machine.terminal.Restore();
    if (!report.empty()) {
        std::fputs(report.c_str(), stderr);
        if (report.back() != '\n') std::fputc('\n', stderr);
    }
    return code;
}
