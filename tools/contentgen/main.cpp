// contentgen OUTDIR [--prefix P] [--subset] [--only a,b]: writes every generated
// asset under OUTDIR. Fixed seeds: two runs give byte-identical files.
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "contracts.h"
#include "scenery_hits.h"
#include "output.h"

namespace {

// Links a name accepted by --only to the generator it starts.
struct Category {
  const char* name;
  void (*run)(contentgen::Output&);
};

// Each selected entry runs on its own thread, so the order here sets no order of work and a
// generator cannot count on files from another. Names are matched exactly by --only.
const Category kCategories[] = {
    {"terrain", contentgen::generateTerrain}, {"animals", contentgen::generateAnimals},
    {"weapons", contentgen::generateWeapons}, {"props", contentgen::generateProps},
    {"sounds", contentgen::generateSounds},   {"sky", contentgen::generateSky},
    {"interface", contentgen::generateInterface}, {"startup", contentgen::generateStartup},
    {"menu", contentgen::generateMenuArt},
};

// Returns the exit code so that main can end with return usage(...). 2 means a bad command line; a
// run that fails gives 1.
int usage(const char* why) {
  std::fprintf(stderr,
               "contentgen: %s\n"
               "usage: contentgen OUTDIR [--prefix PREFIX] [--subset] [--only CATEGORY[,CATEGORY...]]\n"
               "  --prefix  file-name prefix of the start-up pictures (default \"%s\")\n"
               "  --subset  one animal and one rifle (quick runs)\n"
               "  --only    categories: terrain animals weapons props sounds sky interface startup\n",
               why, std::string(contentgen::contract::kDefaultGameIdPrefix).c_str());
  return 2;
}

// An empty prefix is accepted, and so is a slash inside it. Two dots are refused wherever they
// occur, so "a..b" fails as well.
bool safePrefix(const std::string& p) {
  // The prefix becomes part of a file name under streaming/: no climbing out.
  if (p.find("..") != std::string::npos || (!p.empty() && p[0] == '/')) return false;
  for (char c : p)
    if (c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace

// Checks the whole command line before touching the disk, then creates the folder, runs the
// generators side by side, waits for them, adds the scenery hits and reports.
int main(int argc, char** argv) {
  std::string outdir;
  contentgen::Options options;
  options.gameIdPrefix = std::string(contentgen::contract::kDefaultGameIdPrefix);
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--prefix" || a == "--only") {
      if (i + 1 >= argc) return usage((a + " needs a value").c_str());
      // Takes the next argument whatever it looks like, even one that starts with a dash.
      std::string v = argv[++i];
      if (a == "--prefix") {
        if (!safePrefix(v)) return usage(("unsafe --prefix \"" + v + "\"").c_str());
        options.gameIdPrefix = v;
      } else {
        size_t start = 0;
        // Splits at commas: "terrain,sky" gives "terrain", then start = 8 and "sky". The <= lets
        // an empty last piece through, so "terrain," and an empty value are rejected as unknown
        // categories instead of being passed over.
        while (start <= v.size()) {
          size_t comma = v.find(',', start);
          std::string name = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
          bool known = false;
          for (const auto& c : kCategories) known |= name == c.name;
          if (!known) return usage(("unknown category \"" + name + "\"").c_str());
          // A set, so repeated names run once, and several --only options add up.
          only.insert(name);
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      }
    } else if (a == "--subset") {
      options.subset = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage(("unknown option " + a).c_str());
    } else if (outdir.empty()) {
      outdir = a;
    } else {
      return usage("more than one OUTDIR");
    }
  }
  if (outdir.empty()) return usage("missing OUTDIR");

  std::error_code ec;
  std::filesystem::create_directories(outdir, ec);
  // An existing folder is not an error for create_directories(), so the second test is what
  // confirms that the path really is a folder.
  if (ec || !std::filesystem::is_directory(outdir)) {
    std::fprintf(stderr, "contentgen: %s: cannot create output folder (%s)\n", outdir.c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return 1;
  }

  auto start = std::chrono::steady_clock::now();
  contentgen::Output out(outdir, options);
  std::vector<std::thread> workers;
  for (const auto& c : kCategories) {
    // No --only means that everything runs.
    if (!only.empty() && !only.count(c.name)) continue;
    // The workers share one Output by reference, so it must outlive them and accept calls from
    // several threads at once. The category is copied.
    workers.emplace_back([&out, c] {
      auto t0 = std::chrono::steady_clock::now();
      // An exception leaving a thread would terminate the program. Caught here, it becomes one
      // more error and the other categories finish.
      try {
        c.run(out);
        std::printf("contentgen: %-9s %.2f s\n", c.name,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      } catch (const std::exception& e) {
        out.fail(std::string(c.name) + ": " + e.what());
      }
    });
  }
  // Joining comes first so that addSceneryHits() runs after the generators have finished and the
  // error list below is complete.
  for (auto& w : workers) w.join();
  contentgen::addSceneryHits(out);

  auto errors = out.errors();
  for (const auto& e : errors) std::fprintf(stderr, "contentgen: %s\n", e.c_str());
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("contentgen: %zu files in %s (%.2f s)%s\n", out.fileCount(), outdir.c_str(), secs,
              errors.empty() ? "" : ", with errors");
  // Any recorded error makes the exit code 1, even though the other files were written.
  return errors.empty() ? 0 : 1;
}
