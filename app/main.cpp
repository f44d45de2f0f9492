// motometro: the game's executable.
#include <cerrno>
#include <charconv>
#include <csignal>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/Content.h"
#include "platform/app/AppHooks.h"
#include "platform/app/StateHash.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/render/WindowApp.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace fs = std::filesystem;

namespace {

// Filled by ParseArgs and read by main. The optional fields keep "not given" apart from a real
// zero: `--frames 0` stops before the first frame, while leaving it out sets no frame limit.
struct Options {
    bool headless = false;
    std::optional<fs::path> dataDir;
    std::string scene;
    std::optional<double> seconds;
    std::optional<long long> frames;
    unsigned long long seed = 1;
    // Frames per simulated second of a fixed-step run; 0 steps by the wall clock. Unset: 60 when
    // headless or scripted, else the wall clock.
    std::optional<int> fixedFps;
    // Set when a matched hook option has impliesFixedStep. It makes 60 steps per second the
    // default even in a window, and main passes it on to WindowApp.
    bool scripted = false;
    bool help = false;
};

// The signal that asked the game to stop, or 0.
volatile std::sig_atomic_t g_interrupted = 0;
// Compared in OnSignal, so it has to be filled in before either handler is installed.
pthread_t g_mainThread;

// Does no more than a signal handler may: it forwards, exits at once or stores a flag. The real
// shutdown happens in main, which polls the flag between start-up stages and before each frame.
void OnSignal(int sig) {
    // Another thread caught it: hand it to the main thread, whose blocking call it must cut short.
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        // The handler then runs again on the main thread and goes past this branch, so
        // g_interrupted is written by that thread alone.
        pthread_kill(g_mainThread, sig);
        return;
    }
    // A second request while the first is still being served: the saves are committed as they
    // happen, so leaving at once loses nothing that was stored.
    if (g_interrupted) _exit(128 + sig);
    g_interrupted = sig;
}

// Without SA_RESTART, so a start-up call that waits (a read, a lock) returns and the game leaves.
void InstallStopSignals() {
    g_mainThread = pthread_self();
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// Gives 0 while no stop was requested, so callers use it both as a condition and as the signal
// number.
int StoppedBy() { return static_cast<int>(g_interrupted); }

const char* SignalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

// The stream is the caller's choice: stdout for a requested `--help`, stderr after a bad command
// line. The options listed at the end come from AppHooks, so they must be registered before this
// is called.
void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: motometro [options]\n"
                 "Moto Metro: ride a motorbike through an open city. Free ride and five kinds of timed\n"
                 "mission, the wanted level and the police, pickups, letters, score titles and girls in the\n"
                 "city; bikes, parts, upgrades and rider outfits in the garage; daily rewards, goals, gifts\n"
                 "and the shop. Scenes: Splash (start-up), Boot, Garage, BigCity, UnlockGirl, TestGround\n"
                 "(the riding ground) and AdsDemo (the ads layer's test scene).\n\n"
                 "  --help               show this help and exit\n"
                 "  --headless           run the game loop without a window; prints a summary line at exit\n"
                 "  --data-dir DIR       folder for the save and preferences (also MOTOMETRO_DATA_DIR;\n"
                 "                       default $XDG_DATA_HOME/motometro or ~/.local/share/motometro)\n"
                 "  --scene NAME         start in this scene (default: %s)\n"
                 "  --seconds S          stop after S seconds of simulated time\n"
                 "  --frames N           stop after N frames\n"
                 "  --seed N             seed of the game's random numbers (default 1)\n"
                 "  --fixed-fps N        every frame advances simulated time by exactly 1/N s (default 60\n"
                 "                       when headless or scripted; 0 in a window follows the wall clock)\n",
                 DefaultSceneName());
    for (auto& o : engine::AppHooks::Options()) {
        std::string left = o.name + (o.argument.empty() ? "" : " " + o.argument);
        std::fprintf(out, "  %-20s %s\n", left.c_str(), o.help.c_str());
    }
}

// Accepts the text only if all of it is a number, so "12x" and an empty string fail. On failure
// the integer branch may already have written `out` ("12x" leaves 12), so callers must not use the
// value after a false result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        // Written as !(v >= 0) so that NaN is refused along with negative numbers; the upper bound
        // also refuses infinity. errno catches values outside double's range.
        if (errno || end == text.c_str() || *end || !(v >= 0) || v > 1e9) return false;
        out = v;
        return true;
    } else {
        // from_chars skips no leading spaces and takes no plus sign. For an unsigned type such as
        // the seed it refuses a minus sign too, so "-1" fails instead of wrapping round.
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}

// Exit code when the command line is wrong, else -1.
int ParseArgs(int argc, char** argv, Options& o) {
    auto bad = [](const std::string& msg) {
        std::fprintf(stderr, "motometro: %s\n", msg.c_str());
        PrintUsage(stderr);
        return 2;
    };
    // Stops at the first bad argument, but `--help` does not end the scan: a wrong option after it
    // still gives exit code 2. When a built-in option is repeated, the last value wins.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances `i` past the value so the loop does not read it as an option. The next argument
        // is taken whatever it looks like: `--scene --headless` asks for a scene named
        // "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return bad("--data-dir needs a folder");
            o.dataDir = fs::path(v);
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return bad("--scene needs a name");
            o.scene = v;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s)) return bad("--seconds needs a non-negative number");
            o.seconds = s;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0) return bad("--frames needs a non-negative whole number");
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return bad("--seed needs a whole number");
        } else if (a == "--fixed-fps") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0 || n > 1000)
                return bad("--fixed-fps needs a whole number from 0 to 1000");
            o.fixedFps = n;
        } else {
            bool matched = false;
            for (auto& opt : engine::AppHooks::Options()) {
                if (opt.name != a) continue;
                matched = true;
                if (!opt.argument.empty() && !value(v)) return bad(a + " needs " + opt.argument);
                // An option without an argument is applied with an empty string; either way a
                // false result from apply rejects the command line.
                if (!opt.argument.empty() ? !opt.apply(v) : !opt.apply("")) return bad("bad value for " + a);
                o.scripted = o.scripted || opt.impliesFixedStep;
            }
            if (!matched) return bad("unknown option " + a);
        }
    }
    return -1;
}

// The first usable setting wins: MOTOMETRO_DATA_DIR as it stands, then XDG_DATA_HOME with the
// game's folder added, then HOME. With no HOME the path is relative to the current directory.
fs::path DefaultDataDir() {
    if (const char* env = std::getenv("MOTOMETRO_DATA_DIR"); env && *env) return fs::path(env);
    // A relative or empty XDG value is ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "motometro";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "motometro";
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first so that a stop during registration, parsing or opening the storage is noticed at
    // the next check.
    InstallStopSignals();
    auto stopped = [] {
        std::fprintf(stderr, "motometro: stopped by %s\n", SignalName(StoppedBy()));
        // The shell's convention for death by signal: SIGINT (2) gives 130, SIGTERM (15) gives
        // 143.
        return 128 + StoppedBy();
    };
    RegisterAllContent();
    // Must precede ParseArgs, which matches unknown names against the registered options.
    engine::WindowApp::RegisterOptions();
    Options opts;
    int parsed = ParseArgs(argc, argv, opts);
    if (StoppedBy()) return stopped();
    if (parsed >= 0) return parsed;
    if (opts.help) {
        PrintUsage(stdout);
        return 0;
    }
    // Comparing the optional with 0 is true only for an explicit 0; an unset value passes and
    // becomes 60 below.
    if (opts.headless && opts.fixedFps == 0) {
        std::fprintf(stderr, "motometro: --fixed-fps 0 needs a window; a headless run has no wall clock to follow\n");
        return 2;
    }

    fs::path dataDir = opts.dataDir ? *opts.dataDir : DefaultDataDir();
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    fs::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "motometro: cannot create the data folder %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The result is held until the stop check, so an open cut short by a signal is reported as a
    // stop and not as a database error.
    const bool opened = engine::Storage::Open(dataDir);
    if (StoppedBy()) {
        engine::Storage::Close();
        return stopped();
    }
    if (!opened) {
        std::fprintf(stderr, "motometro: cannot open the game's database in %s\n", dataDir.c_str());
        return 1;
    }

    std::string scene = opts.scene.empty() ? DefaultSceneName() : opts.scene;
    if (!engine::SceneManager::IsRegistered(scene)) {
        std::fprintf(stderr, "motometro: unknown scene '%s'\n", scene.c_str());
        engine::Storage::Close();
        return 2;
    }

    // Only the low 32 bits count: seed 4294967297 gives the same run as seed 1.
    engine::Random::InitState(static_cast<uint32_t>(opts.seed));
    // A fixed-step run advances simulated time by exactly 1/N per frame, so a scripted ride
    // sees the same frames in a window, headless, or on a loaded machine.
    const int fixedFps = opts.fixedFps ? *opts.fixedFps : (opts.headless || opts.scripted ? 60 : 0);
    // Both clocks are declared outside the world's block because the world is handed a pointer to
    // one of them, which has to outlive it.
    engine::ManualClock simClock;
    engine::SteadyClock realClock;
    engine::WorldOptions wo;
    wo.dataDir = dataDir;
    wo.clock = fixedFps > 0 ? static_cast<engine::Clock*>(&simClock) : &realClock;
    int exitCode = 0;
    {
        // The enclosing block ends the world's life before the final Storage::Close(), so saves
        // made while it closes still find the storage open.
        engine::World world(wo);
        // A script drives the run alone: a window adds nothing a headless run would not see.
        engine::WindowApp::options().scripted = opts.scripted;
        if (!engine::WindowApp::Start(world, opts.headless)) {
            engine::Storage::Close();
            return 1;
        }
        // A stop asked for during start-up skips what is left of it; the world still closes as
        // after a ride, so whatever was loaded saves on its way out.
        for (auto& step : engine::AppHooks::StartupSteps())
            if (!StoppedBy()) step();
        if (!StoppedBy()) world.LoadSceneNow(scene);

        const double frameDt = fixedFps > 0 ? 1.0 / fixedFps : 0.0;
        long long frames = 0;
        double simSeconds = 0.0;
        // Checked before each frame, so limits already met at the start run no frame at all.
        auto done = [&] {
            if (g_interrupted || world.quitRequested() || engine::AppHooks::requestedExitCode()) return true;
            if (opts.frames && frames >= *opts.frames) return true;
            // The tolerance absorbs rounding: at `--fixed-fps 49 --seconds 1`, 49 * (1.0 / 49)
            // comes out just below 1, and without it a 50th frame would run.
            if (opts.seconds && simSeconds >= *opts.seconds - 1e-9) return true;
            return false;
        };
        if (!opts.headless)
            std::fprintf(stderr, "motometro: running (Ctrl+C to quit)\n");
        // Sampled after the scene has loaded, so in a wall-clock run loading time does not count
        // towards `--seconds`.
        double last = realClock.Now();
        while (!done()) {
            if (fixedFps > 0) {
                // The clock moves before the frame, so the frame sees its new time. `frames` is
                // raised only afterwards, hence the + 1 below: at 60 per second the 90th frame
                // ends at 1.5 s.
                simClock.Advance(frameDt);
                // Counted in whole frames: a sum of 1/N drifts from the frame count.
                simSeconds = static_cast<double>(frames + 1) * frameDt;
            } else {
                double now = realClock.Now();
                simSeconds += now - last;
                last = now;
            }
            world.Frame();
            frames++;
            // Keeps a window that is not presenting from spinning the processor. Headless runs
            // never wait, and in a fixed-step run the pause leaves simulated time unchanged.
            if (!opts.headless && !engine::WindowApp::presenting())
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        // The exit code is settled in order: a failed Finish gives 1, a code requested through
        // AppHooks replaces it, and a signal's code is used only if neither set one.
        if (!engine::WindowApp::Finish()) exitCode = 1;
        if (int code = engine::AppHooks::requestedExitCode()) {
            std::fprintf(stderr, "motometro: %s\n", engine::AppHooks::exitReason().c_str());
            exitCode = code;
        }
        if (StoppedBy() && !exitCode) exitCode = 128 + StoppedBy();
        // A fixed-step run repeats exactly, windowed or not; its summary says where it ended.
        if (fixedFps > 0) {
            // Built while the world still exists, since the scene name and the state hash are read
            // from it. It goes to stdout, apart from the messages on stderr, so it can be captured
            // alone.
            std::ostringstream line;
            char secs[32];
            std::snprintf(secs, sizeof secs, "%.3f", simSeconds);
            line << "summary: scene=" << world.activeSceneName() << " frames=" << frames << " sim_seconds=" << secs;
            for (auto& f : engine::AppHooks::SummaryFields()) line << ' ' << f.key << '=' << f.value();
            line << " state_hash=" << engine::WorldStateHash();
            std::cout << line.str() << std::endl;
        }
    }
    engine::Storage::Close();
    if (StoppedBy()) std::fprintf(stderr, "motometro: stopped by %s\n", SignalName(StoppedBy()));
    return exitCode;
}
