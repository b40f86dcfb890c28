#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "engine/store/preferences.h"
#include "game/finishing/simple_data_stream.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr unsigned kSeed = 16;
// Data folders of their own, side by side, each with the ten kills of kLives: 40 in all. Each
// run of the game costs under a second of processor time, so the test stays short on two cores.
constexpr int kFolders = 4;
constexpr const char* kBoardKey = "Pegboard_stjerne.svg";
constexpr const char* kProgressKey = "game_state_V_1.1";
constexpr const char* kProgress =
    R"({"islandStates":{"Pirate":{"contentContainerStates":{"Pack02":{"lastCompletedIndex":0,"selectablePatternStates":[)"
    R"({"unlocked":true,"completed":true,"useGreyScaleBuilder":false,"spritePath":"a"}]}}}}})";

// The lives of the game take turns: one leaves the star board with two beads (the store saved
// with its snapshot), the next irons it with a third (the store saved with the board as its
// snapshot, the piece, the store saved without it) and takes a photo of the new piece (the
// capture and its copy into the album). Each first shows what its start found.
constexpr const char* kLeave = R"(until scene MainMenu 30
dump prefs STARTED
wait 2.5
tap @stjerne
until scene Builder 20
wait 1.5
tap peg:0
tap peg:1
tap @BackButton
until scene MainMenu 20
)";
constexpr const char* kIron = R"(until scene MainMenu 30
dump prefs STARTED
wait 2.5
tap @stjerne
until scene Builder 20
wait 1.5
tap peg:2
tap @IronButton
wait 2
drag @Iron peg:45 1
until log "ironing ended" 10
until scene MainMenu 20
wait 2.5
tap @PhotoButton
until log "Saved the photo" 10
)";
// The start after the last kill, to its menu only.
constexpr const char* kLastStart = "until scene MainMenu 30\ndump prefs STARTED\nquit\n";

// A life and when it is killed: anywhere in it, or within a few milliseconds of a new file
// showing in a folder, while the store (the data folder), the piece, the photo's capture or
// its copy into the album is being written.
struct Life {
    const char* script;
    const char* folder;  // none for anywhere
    int withinMilliseconds;
};
constexpr Life kLives[] = {
    {"leave.txt", nullptr, 3000}, {"iron.txt", "data/Pearls", 6},    {"leave.txt", "data", 6},
    {"iron.txt", "data", 6},      {"leave.txt", nullptr, 3000},     {"iron.txt", "data/Photo", 6},
    {"leave.txt", "data", 6},     {"iron.txt", "data/Pearls", 6},    {"leave.txt", nullptr, 3000},
    {"iron.txt", "pictures/KIVO", 6},
};

long long ModifiedNanoseconds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// The runs of the game in one data folder, and what they must never break.
class Lives {
public:
    Lives(const std::string& folder, unsigned seed) : folder_(folder), random_(seed) {
        // The watched folders, which the game would make as it needs them.
        for (const char* folder : {"data/Pearls", "data/Photo", "pictures/KIVO"}) {
            if (!CreateDirectory(folder_ + "/" + folder).Ok()) Fail(std::string("could not make ") + folder);
        }
        Preferences seeded(Data("preferences.json"));
        seeded.SetString(kProgressKey, kProgress);
        if (!seeded.Save().Ok()) Fail("could not seed the store");
        for (const auto& [name, text] :
             {std::pair{"leave.txt", kLeave}, std::pair{"iron.txt", kIron}, std::pair{"last.txt", kLastStart}}) {
            std::string script = text;
            script.replace(script.find("STARTED"), 7, Started());
            if (!WriteAllText(folder_ + "/" + name, script).Ok()) Fail("could not write the script");
        }
    }

    void Run() {
        for (const Life& life : kLives) {
            if (failures_.empty()) Live(life.script, &life);
        }
        if (failures_.empty()) Live("last.txt", nullptr);
    }

    const std::vector<std::string>& failures() const { return failures_; }

private:
    std::string Data(const std::string& name) const { return folder_ + "/data/" + name; }
    std::string Started() const { return folder_ + "/started.json"; }
    void Fail(const std::string& what) { failures_.push_back(folder_ + ", life " + std::to_string(life_) + ": " + what); }

    // Starts the game with the script, checks what the start found and kills it at the
    // moment; without one the game runs to the script's end.
    void Live(const char* script, const Life* moment) {
        ++life_;
        const std::string started = Started();
        const std::string log = folder_ + "/err.txt";
        std::error_code ignored;
        fs::remove(started, ignored);
        const pid_t game = Start(script, log);
        if (game < 0) return Fail("could not start the game");

        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (!FileExists(started)) {
            if (HasEnded(game)) {
                ::waitpid(game, &status, 0);
                return Fail("the game did not start: " + ReadAllText(log).value);
            }
            if (Clock::now() > giveUp) {
                ::kill(game, SIGKILL);
                ::waitpid(game, &status, 0);
                return Fail("the game did not reach the menu within 60 s");
            }
            std::this_thread::sleep_for(milliseconds(2));
        }
        CheckStart(game, started);

        if (moment != nullptr) {
            WaitForNewFile(game, *moment);
            std::uniform_int_distribution<int> delay(0, moment->withinMilliseconds);
            std::this_thread::sleep_for(milliseconds(delay(random_)));
            ::kill(game, SIGKILL);
        }
        ::waitpid(game, &status, 0);
        if (moment == nullptr && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Fail("the last start failed: " + ReadAllText(log).value);
        }
    }

    // Everything the child needs is made before fork: between fork and exec a threaded process
    // may only make system calls.
    pid_t Start(const char* scriptName, const std::string& log) const {
        const std::string script = folder_ + "/" + scriptName;
        const std::string data = folder_ + "/data";
        const char* argv[] = {KIVO_BINARY, "--headless", "--script", script.c_str(), "--data-dir", data.c_str(),
                              "--content", KIVO_CONTENT_DIR, "--size", "640x400", nullptr};
        std::vector<std::string> environment{"XDG_PICTURES_DIR=" + folder_ + "/pictures"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (!std::string_view(*variable).starts_with("XDG_PICTURES_DIR=")) environment.emplace_back(*variable);
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);

        const pid_t child = ::fork();
        if (child != 0) return child;
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (err < 0 || null < 0 || ::dup2(null, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        ::execve(KIVO_BINARY, const_cast<char**>(argv), envp.data());
        ::_exit(127);
    }

    static bool HasEnded(pid_t game) {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(game), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == game;
    }

    // Watched rather than polled: the kill follows the file within a fraction of a millisecond.
    void WaitForNewFile(pid_t game, const Life& moment) const {
        if (moment.folder == nullptr) return;
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, (folder_ + "/" + moment.folder).c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            if (watch >= 0) ::close(watch);
            return;
        }
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
        pollfd event{watch, POLLIN, 0};
        while (Clock::now() < giveUp && !HasEnded(game) && ::poll(&event, 1, 20) == 0) {
        }
        ::close(watch);
    }

    // What the start found, as the running game holds it: the game goes on meanwhile, so a
    // piece it writes after the start is told apart by its time, and a temporary file by its
    // writer's PID.
    void CheckStart(pid_t game, const std::string& started) {
        const nlohmann::json store = nlohmann::json::parse(ReadAllText(started).value, nullptr, false);
        if (!store.is_object()) return Fail("the started game's store could not be dumped");
        if (store.value(kProgressKey, "") != kProgress) Fail("the progress went back: " + store.dump());
        if (store.contains("UnfinishedPiece")) Fail("the start left the note of an unfinished piece");

        const long long startedAt = ModifiedNanoseconds(started);
        std::set<std::string> atStart;
        for (const std::string& piece : ListFiles(Data("Pearls"), "*.bytes").value) {
            if (ModifiedNanoseconds(piece) < startedAt) atStart.insert(piece);
        }
        bool newPiece = false;
        for (const std::string& piece : atStart) {
            newPiece = newPiece || !pieces_.contains(piece);
            const Result<SimpleData> read = ReadSimpleDataStream(ReadAllBytes(piece).value);
            if (!read.Ok()) Fail("the piece " + piece + " does not read: " + read.error);
        }
        for (const std::string& earlier : pieces_) {
            if (!atStart.contains(earlier)) Fail("the piece " + earlier + " is gone");
        }
        if (newPiece && store.contains(kBoardKey)) Fail("both a new piece and its board's snapshot are there");
        pieces_ = atStart;

        const std::string live = ".kivo-" + std::to_string(game) + "-";
        for (const std::string& folder : {Data(""), Data("Pearls"), Data("Photo"), folder_ + "/pictures/KIVO"}) {
            for (const std::string& path : ListFiles(folder, ".*").value) {
                const std::string name = fs::path(path).filename().string();
                if ((name.starts_with(".kivo-") && !name.starts_with(live)) || name.starts_with(".photo-")) {
                    Fail("a temporary file was left behind: " + path);
                }
            }
        }
    }

    std::string folder_;
    std::mt19937 random_;
    int life_ = 0;
    std::set<std::string> pieces_;
    std::vector<std::string> failures_;
};

// The real game, killed with SIGKILL at seeded random moments while it irons, saves and takes
// photos; after every kill the next start must find everything the child made, once.
TEST(KillTest, NoKillLosesOrDoublesWhatTheChildMade) {
    const TemporaryFolder folder;
    std::vector<std::unique_ptr<Lives>> runs;
    for (int i = 0; i < kFolders; ++i) {
        const std::string own = folder / ("run" + std::to_string(i));
        ASSERT_TRUE(CreateDirectory(own + "/data").Ok());
        runs.push_back(std::make_unique<Lives>(own, kSeed + static_cast<unsigned>(i)));
    }
    std::vector<std::thread> threads;
    for (const std::unique_ptr<Lives>& run : runs) threads.emplace_back([&run] { run->Run(); });
    for (std::thread& thread : threads) thread.join();
    for (const std::unique_ptr<Lives>& run : runs) {
        for (const std::string& failure : run->failures()) ADD_FAILURE() << failure;
    }
}

}  // namespace
}  // namespace kivo
