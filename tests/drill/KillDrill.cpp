// The kill drill: the real program plays the gameplay scene headless, saving every frame, and is
// SIGKILLed at a random moment, again and again. After each kill every value it reported as
// saved must read back, the store must open without moving anything aside, and the next start
// must load and save again.
//   kill_drill --program PATH [--kills N] [--seed S] [--max-wait SECONDS]
#include <signal.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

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
};

// Starts the program with its output on a pipe; returns its pid.
pid_t Launch(const std::string& program, const fs::path& data, int& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(fds[0]);
        execl(program.c_str(), program.c_str(), "--headless", "--start", "--drill-saves", "--frames", "100000000",
              "--data", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid;
}

// Reads what the killed program wrote and keeps the highest values it reported saved.
void ReadReports(int fd, Reported& r) {
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fd);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) break;  // a line cut by the kill says nothing
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        int v = 0;
        if (std::sscanf(line.c_str(), "drill: saved %d", &v) == 1) r.frame = v > r.frame ? v : r.frame;
        if (std::sscanf(line.c_str(), "drill: start %d", &v) == 1) r.starts = v > r.starts ? v : r.starts;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    int kills = 200;
    double maxWait = 4.0;  // start-up (about a second) and a few seconds of play
    unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--program") program = argv[i + 1];
        else if (a == "--kills") kills = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--max-wait") maxWait = std::atof(argv[i + 1]);
    }
    if (program.empty() || kills <= 0 || maxWait <= 0) {
        std::fprintf(stderr, "usage: kill_drill --program PATH [--kills N] [--seed S] [--max-wait SECONDS]\n");
        return 2;
    }
    spdlog::set_level(spdlog::level::err);
    std::string pattern = (fs::temp_directory_path() / "wildscope-drill-XXXXXX").string();
    const fs::path data = mkdtemp(pattern.data());
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> wait(0.02, maxWait);

    Reported reported;
    int lost = 0, checked = 0, badStarts = 0, startsBefore = 0;
    for (int k = 0; k < kills; ++k) {
        int out = -1;
        pid_t pid = Launch(program, data, out);
        if (pid < 0) {
            std::fprintf(stderr, "kill drill: cannot start %s\n", program.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(wait(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ReadReports(out, reported);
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
        // Each start that reported itself counted on the one before: the next start worked.
        if (reported.starts > startsBefore + 1) ++badStarts;
        startsBefore = reported.starts;
    }
    // A last run to its end: the game still starts and saves after all those kills.
    int out = -1;
    pid_t pid = Launch(program, data, out);
    std::this_thread::sleep_for(std::chrono::duration<double>(maxWait + 2.0));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Reported last = reported;
    ReadReports(out, last);
    const bool restarts = last.starts > reported.starts && last.frame > 0;
    fs::remove_all(data);
    std::printf("kill drill: %d kills (seed %u), %d keys lost of %d checked, %d program starts, %s\n", kills, seed,
                lost, checked, reported.starts, restarts ? "the game starts and saves after them" :
                                                           "THE GAME NO LONGER STARTS AND SAVES");
    return lost == 0 && restarts && badStarts == 0 ? 0 : 1;
}
