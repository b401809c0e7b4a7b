#include "platform/linux/hamlib_rig.h"

#include <hamlib/rig.h>

#include <chrono>
#include <clocale>
#include <string>

#include "platform/linux/shared_library.h"

// The rig library (4.5) keeps a few small blocks of each connection after it is closed; the
// leak checker of the sanitizer build is told they are the library's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libhamlib.so\n";
}

namespace kelp::platform::linux_platform {

namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The rig library, loaded by the worker thread when it first connects: a station without a
// radio never pays for the library's loading at start-up (its tables of every model make it
// the largest the program could link).
class Library {
  public:
    bool Load() {
        if (lib_.IsOpen()) return true;
        if (!lib_.Open("libhamlib.so.4")) return false;
        const bool found =
            lib_.Find(init, "rig_init") && lib_.Find(open, "rig_open") &&
            lib_.Find(close, "rig_close") && lib_.Find(cleanup, "rig_cleanup") &&
            lib_.Find(tokenLookup, "rig_token_lookup") && lib_.Find(setConf, "rig_set_conf") &&
            lib_.Find(setCacheTimeout, "rig_set_cache_timeout_ms") &&
            lib_.Find(getFreq, "rig_get_freq") && lib_.Find(getMode, "rig_get_mode") &&
            lib_.Find(modeText, "rig_strrmode") && lib_.Find(setFreq, "rig_set_freq") &&
            lib_.Find(setPtt, "rig_set_ptt") && lib_.Find(sendMorse, "rig_send_morse") &&
            lib_.Find(stopMorse, "rig_stop_morse") && lib_.Find(setLevel, "rig_set_level") &&
            lib_.Find(setDebug, "rig_set_debug");
        if (!found) {
            lib_.Close();
            return false;
        }
        // The library writes its trace to stderr, which is the terminal: keep it quiet.
        setDebug(RIG_DEBUG_NONE);
        return true;
    }

    decltype(&::rig_init) init = nullptr;
    decltype(&::rig_open) open = nullptr;
    decltype(&::rig_close) close = nullptr;
    decltype(&::rig_cleanup) cleanup = nullptr;
    decltype(&::rig_token_lookup) tokenLookup = nullptr;
    decltype(&::rig_set_conf) setConf = nullptr;
    decltype(&::rig_set_cache_timeout_ms) setCacheTimeout = nullptr;
    decltype(&::rig_get_freq) getFreq = nullptr;
    decltype(&::rig_get_mode) getMode = nullptr;
    decltype(&::rig_strrmode) modeText = nullptr;
    decltype(&::rig_set_freq) setFreq = nullptr;
    decltype(&::rig_set_ptt) setPtt = nullptr;
    decltype(&::rig_send_morse) sendMorse = nullptr;
    decltype(&::rig_stop_morse) stopMorse = nullptr;
    decltype(&::rig_set_level) setLevel = nullptr;
    decltype(&::rig_set_debug) setDebug = nullptr;

  private:
    SharedLibrary lib_;
};

// The library handle as the worker thread holds it.
class Handle {
  public:
    explicit Handle(const RigSettings& settings) : settings_(settings) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    int Open() {
        Close();
        // Without the library the radio is simply not answering: the link tries again later.
        if (!lib_.Load()) return -RIG_ENIMPL;
        rig_ = lib_.init(static_cast<rig_model_t>(settings_.model));
        if (rig_ == nullptr) return -RIG_ECONF;
        SetConf("rig_pathname", settings_.port);
        if (settings_.speed > 0) SetConf("serial_speed", std::to_string(settings_.speed));
        // One try per request, bounded by the link's request time.
        SetConf("timeout", std::to_string(kRigRequestTimeoutMs));
        SetConf("retry", "0");
        const int code = lib_.open(rig_);
        if (code != RIG_OK) {
            lib_.cleanup(rig_);
            rig_ = nullptr;
            return code < 0 ? code : -code;
        }
        // Every read goes to the radio: a cached answer would hide a dead link.
        lib_.setCacheTimeout(rig_, HAMLIB_CACHE_ALL, 0);
        return RIG_OK;
    }

    void Close() {
        if (rig_ == nullptr) return;
        lib_.close(rig_);
        lib_.cleanup(rig_);
        rig_ = nullptr;
    }

    // Takes one step; the values read land in hz and mode.
    int Take(const RigAction& a, std::int64_t& hz, std::string& mode) {
        if (a.step == RigStep::Open) return Open();
        if (a.step == RigStep::Close) {
            Close();
            return RIG_OK;
        }
        if (rig_ == nullptr) return -RIG_EIO;
        int code = RIG_OK;
        switch (a.step) {
            case RigStep::GetFrequency: {
                freq_t f = 0;
                code = lib_.getFreq(rig_, RIG_VFO_CURR, &f);
                hz = static_cast<std::int64_t>(f + 0.5);
                break;
            }
            case RigStep::GetMode: {
                rmode_t m = RIG_MODE_NONE;
                pbwidth_t width = 0;
                code = lib_.getMode(rig_, RIG_VFO_CURR, &m, &width);
                mode = lib_.modeText(m);
                break;
            }
            case RigStep::SetFrequency:
                code = lib_.setFreq(rig_, RIG_VFO_CURR, static_cast<freq_t>(a.hz));
                break;
            case RigStep::SetPtt:
                code = lib_.setPtt(rig_, RIG_VFO_CURR, a.on ? RIG_PTT_ON : RIG_PTT_OFF);
                break;
            case RigStep::SendMorse:
                code = lib_.sendMorse(rig_, RIG_VFO_CURR, a.text.c_str());
                break;
            case RigStep::StopMorse:
                code = lib_.stopMorse(rig_, RIG_VFO_CURR);
                break;
            case RigStep::SetKeyerSpeed: {
                value_t speed;
                speed.i = a.wpm;
                code = lib_.setLevel(rig_, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, speed);
                break;
            }
            default:
                break;
        }
        return code > 0 ? -code : code;
    }

  private:
    // Sets one configuration value of the handle by its name; false when the model lacks it.
    bool SetConf(const char* name, const std::string& value) {
        const token_t token = lib_.tokenLookup(rig_, name);
        return token != RIG_CONF_END && lib_.setConf(rig_, token, value.c_str()) == RIG_OK;
    }

    Library lib_;  // first, so it is unloaded last
    RigSettings settings_;
    RIG* rig_ = nullptr;
};

}  // namespace

HamlibRig::HamlibRig() = default;

HamlibRig::~HamlibRig() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HamlibRig::Start(const RigSettings& settings) {
    if (worker_.joinable()) return;
    // The library sets LC_NUMERIC to "C" around its work and back again, from the worker
    // thread, and in doing so reads the old name after it was freed. With the category already
    // "C" (the program formats no numbers by locale) that switch changes and frees nothing.
    std::setlocale(LC_NUMERIC, "C");
    settings_ = settings;
    link_ = RigLink(settings.pollMs);
    worker_ = std::thread([this] { Work(); });
}

RigStatus HamlibRig::Status() {
    std::lock_guard<std::mutex> lock(mutex_);
    return link_.Status();
}

void HamlibRig::SetFrequency(std::int64_t hz) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        link_.RequestFrequency(hz);
    }
    wake_.notify_all();
}

void HamlibRig::SetPtt(bool on) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        link_.RequestPtt(on);
    }
    wake_.notify_all();
}

void HamlibRig::SendMorse(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        link_.RequestMorse(text);
    }
    wake_.notify_all();
}

void HamlibRig::StopMorse() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        link_.RequestStopMorse();
    }
    wake_.notify_all();
}

void HamlibRig::SetKeyerSpeed(int wpm) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        link_.RequestKeyerSpeed(wpm);
    }
    wake_.notify_all();
}

void HamlibRig::PollNow() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        link_.RequestPoll();
    }
    wake_.notify_all();
}

void HamlibRig::Work() {
    Handle handle(settings_);
    std::unique_lock<std::mutex> lock(mutex_);
    bool keyed = false;
    while (!stop_) {
        const RigAction action = link_.Next(NowMs());
        if (action.step == RigStep::None) {
            const std::int64_t wait = link_.WakeMs() - NowMs();
            if (wait > 0) wake_.wait_for(lock, std::chrono::milliseconds(wait));
            continue;
        }
        lock.unlock();
        std::int64_t hz = 0;
        std::string mode;
        const int code = handle.Take(action, hz, mode);
        if (action.step == RigStep::SetPtt && code == RIG_OK) keyed = action.on;
        lock.lock();
        link_.Done(NowMs(), code, hz, mode);
    }
    lock.unlock();
    // A transmitter must never stay keyed when the program ends.
    if (keyed) {
        std::int64_t hz = 0;
        std::string mode;
        RigAction release;
        release.step = RigStep::SetPtt;
        handle.Take(release, hz, mode);
    }
}

}  // namespace kelp::platform::linux_platform
