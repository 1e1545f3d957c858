// The kill drill: the real program plays the gameplay scene headless, saving every frame (and a coin a
// frame), and is SIGKILLed at a random moment, again and again. After each kill every value it reported
// as saved must read back, the store must open without moving anything aside, and the next start must
// load and save again.
//   kill_drill --program PATH [--kills N] [--seed S] [--max-wait SECONDS] [--fault F]
// --fault puts the data folder out of reach while the game plays, then gives it back before the kill:
//   readonly  the folder is read-only when the game starts
//   full      the disk is full (no file may grow) when the game starts
//   second    a second game starts on the same folder while the first plays; the first is killed first
// In every run no coin and no progress the games reported saved, or earned while out of reach, is lost.
#include <signal.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/KeyValueStore.h"

namespace fs = std::filesystem;
using platform::KeyValueStore;

namespace {

struct Reported {
    int starts = 0;  // highest DrillStarts the program said it saved
    int frame = 0;   // highest DrillFrame (and DrillNote) it said it saved
    int coins = 0;   // coins the run added, as of its last line that said they were saved
};

// Starts the program with its output on a pipe; returns its pid. `fullDisk`: no file it writes may grow.
pid_t Launch(const std::string& program, const fs::path& data, int& out, bool fullDisk = false) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        if (fullDisk) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead, as on a full disk
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(fds[0]);
        execl(program.c_str(), program.c_str(), "--headless", "--scene", "brenk_GamePlay", "--start", "--drill-saves",
              "--frames", "100000000",
              "--data", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid;
}

// Reads the program's output until a line holds `needle` (or `seconds` pass); keeps what it read.
bool AwaitLine(int fd, std::string& text, const char* needle, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buf[4096];
    while (text.find(needle) == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    return text.find(needle) != std::string::npos;
}

// Reads what the killed program wrote and keeps the highest values it reported saved.
void ReadReports(int fd, Reported& r, std::string text = {}) {
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fd);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) break;  // a line cut by the kill says nothing
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        int v = 0, added = 0;
        if (std::sscanf(line.c_str(), "drill: saved %d coins %d", &v, &added) == 2) r.coins = std::max(r.coins, added);
        if (std::sscanf(line.c_str(), "drill: saved %d", &v) == 1) r.frame = v > r.frame ? v : r.frame;
        if (std::sscanf(line.c_str(), "drill: start %d", &v) == 1) r.starts = v > r.starts ? v : r.starts;
    }
}


// The data folder as the fault leaves it. As root, folder permissions bind nobody, so the folder is
// a small filesystem of the drill's own (in a mount namespace that ends with it) remounted read-only.
class Folder {
public:
    explicit Folder(fs::path path) : path_(std::move(path)) {
        if (geteuid() != 0) return;
        mounted_ = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64m") == 0;
    }
    bool ReadOnly(bool on) {
        if (geteuid() != 0) return chmod(path_.c_str(), on ? 0555 : 0755) == 0;
        return mounted_ && mount("none", path_.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    fs::path path_;
    bool mounted_ = false;
};

struct Saved {
    int coins = 0, frame = 0;
};

Saved ReadSaved(const fs::path& data, std::string& error) {
    auto store = KeyValueStore::Open(data);
    if (!store->IsPersistent() || !store->MovedAsidePath().empty()) error = "the store does not open cleanly: " + store->OpenError();
    return {store->GetInt("Coins"), store->GetInt("DrillFrame")};
}

// Runs of one fault: each puts the folder out of reach while a game plays, gives it back, kills.
int FaultDrill(const std::string& program, const std::string& fault, int runs, unsigned seed, double maxWait,
               const fs::path& data) {
    Folder folder(data);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> wait(0.0, maxWait);
    int lost = 0, failed = 0, merged = 0;
    long long coinsChecked = 0;
    for (int r = 0; r < runs; ++r) {
        std::string error;
        const Saved before = ReadSaved(data, error);
        if (!error.empty()) {
            std::fprintf(stderr, "fault drill: run %d: %s\n", r + 1, error.c_str());
            return 1;
        }
        if (fault == "readonly" && !folder.ReadOnly(true)) {
            std::fprintf(stderr, "fault drill: cannot make %s read-only\n", data.c_str());
            return 1;
        }
        std::vector<pid_t> pids;
        std::vector<int> outs;
        std::vector<std::string> texts;
        auto launch = [&] {
            int out = -1;
            pid_t pid = Launch(program, data, out, fault == "full");
            pids.push_back(pid);
            outs.push_back(out);
            texts.emplace_back();
            if (pid < 0 || !AwaitLine(out, texts.back(), "drill: start", 60.0)) ++failed;
        };
        launch();
        if (fault == "second") {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait(rng)));
            launch();
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(wait(rng)));
        // The folder comes back: writable again, the disk freed, the first game gone.
        if (fault == "readonly") folder.ReadOnly(false);
        if (fault == "full") {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            prlimit(pids[0], RLIMIT_FSIZE, &limit, nullptr);
        }
        if (fault == "second") {
            kill(pids[0], SIGKILL);
            waitpid(pids[0], nullptr, 0);
            pids[0] = -1;
        }
        // The game still playing merges at its next save; give it a moment, then kill it anyway.
        std::string& last = texts.back();
        merged += AwaitLine(outs.back(), last, "drill: saved ", 0.2 + wait(rng));
        std::this_thread::sleep_for(std::chrono::duration<double>(wait(rng)));
        int expectCoins = before.coins, expectFrame = before.frame;
        for (size_t i = 0; i < pids.size(); ++i) {
            if (pids[i] > 0) {
                kill(pids[i], SIGKILL);
                waitpid(pids[i], nullptr, 0);
            }
            Reported rep;
            ReadReports(outs[i], rep, texts[i]);
            expectCoins += rep.coins;
            expectFrame = std::max(expectFrame, rep.frame);
            coinsChecked += rep.coins;
        }
        const Saved after = ReadSaved(data, error);
        if (!error.empty()) {
            std::fprintf(stderr, "fault drill: run %d: %s\n", r + 1, error.c_str());
            return 1;
        }
        if (after.coins < expectCoins) {
            ++lost;
            std::fprintf(stderr, "fault drill: run %d (%s): %d coins saved, %d expected\n", r + 1, fault.c_str(),
                         after.coins, expectCoins);
        }
        if (after.frame < expectFrame) {
            ++lost;
            std::fprintf(stderr, "fault drill: run %d (%s): progress %d saved, %d expected\n", r + 1, fault.c_str(),
                         after.frame, expectFrame);
        }
    }
    std::printf("fault drill (%s): %d runs (seed %u), %d with coins or progress lost, %lld coins reported saved, "
                "%d runs saved after the folder came back, %d failed starts\n",
                fault.c_str(), runs, seed, lost, coinsChecked, merged, failed);
    return lost == 0 && failed == 0 && merged > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    int kills = 200;
    double maxWait = 2.0;  // seconds after the start (or the launch) before the kill
    unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string fault = "kill";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--program") program = argv[i + 1];
        else if (a == "--kills") kills = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--max-wait") maxWait = std::atof(argv[i + 1]);
        else if (a == "--fault") fault = argv[i + 1];
    }
    if (program.empty() || kills <= 0 || maxWait <= 0 ||
        (fault != "kill" && fault != "readonly" && fault != "full" && fault != "second")) {
        std::fprintf(stderr, "usage: kill_drill --program PATH [--kills N] [--seed S] [--max-wait SECONDS] "
                             "[--fault kill|readonly|full|second]\n");
        return 2;
    }
    spdlog::set_level(spdlog::level::err);
    std::string pattern = (fs::temp_directory_path() / "wildscope-drill-XXXXXX").string();
    const fs::path data = mkdtemp(pattern.data());
    if (fault != "kill") {
        const int code = FaultDrill(program, fault, kills, seed, maxWait, data);
        umount(data.c_str());
        fs::remove_all(data);
        return code;
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> wait(0.0, maxWait);

    Reported reported;
    int lost = 0, checked = 0, badStarts = 0;
    for (int k = 0; k < kills; ++k) {
        int out = -1;
        pid_t pid = Launch(program, data, out);
        if (pid < 0) {
            std::fprintf(stderr, "kill drill: cannot start %s\n", program.c_str());
            return 1;
        }
        // Most kills land in play, timed from the program's start; every fourth may land anywhere,
        // start-up and the store's opening included.
        std::string early;
        if (k % 4 != 3 && !AwaitLine(out, early, "drill: start", 60.0)) ++badStarts;  // this start did not work
        std::this_thread::sleep_for(std::chrono::duration<double>(wait(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ReadReports(out, reported, early);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++badStarts;  // it ended on its own

        auto store = KeyValueStore::Open(data);
        if (!store->IsPersistent() || !store->MovedAsidePath().empty()) {
            std::fprintf(stderr, "kill drill: kill %d left a store that does not open cleanly: %s\n", k + 1,
                         store->OpenError().c_str());
            return 1;
        }
        // Every value reported saved reads back (later ones may be there too).
        checked += 3;
        int frame = store->GetInt("DrillFrame");
        int noted = 0;
        std::sscanf(store->GetString("DrillNote").c_str(), "frame %d", &noted);
        if (frame < reported.frame) ++lost;
        if (noted < reported.frame) ++lost;
        if (store->GetInt("DrillStarts") < reported.starts) ++lost;
    }
    // A last run to its end: the game still starts and saves after all those kills.
    int out = -1;
    pid_t pid = Launch(program, data, out);
    std::string early;
    if (!AwaitLine(out, early, "drill: start", 60.0)) ++badStarts;
    AwaitLine(out, early, "drill: saved ", 60.0);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Reported last = reported;
    ReadReports(out, last, early);
    const bool restarts = last.starts > reported.starts && last.frame > reported.frame;
    fs::remove_all(data);
    std::printf("kill drill: %d kills (seed %u), %d keys lost of %d checked, %d starts reported, %d failed starts, %s\n",
                kills, seed, lost, checked, reported.starts, badStarts,
                restarts ? "the game starts and saves after them" : "THE GAME NO LONGER STARTS AND SAVES");
    return lost == 0 && restarts && badStarts == 0 ? 0 : 1;
}
