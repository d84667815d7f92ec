// Writes benchmark workloads from a seed: a disk tree of many files of mixed
// sizes in nested folders, a tree of many small files, or one large file. The
// same seed always gives the same tree, byte for byte.
//
//   quarry-workload tree DIR FILES FOLDERS SEED
//   quarry-workload small DIR FILES FOLDERS SEED MAXBYTES
//   quarry-workload file PATH BYTES SEED
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Cheap pseudo-random contents, so that nothing compresses or dedupes.
void WriteContents(const fs::path& path, uint64_t size, uint64_t seed) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::perror(path.c_str());
    std::exit(1);
  }
  static std::vector<uint64_t> block(1 << 17);  // 1 MiB, reused from file to file
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  while (size > 0) {
    const uint64_t n = std::min<uint64_t>(size, block.size() * sizeof(uint64_t));
    // Only the words that get written: a small file must not pay for a whole
    // block, and the bytes come out the same either way.
    for (size_t w = 0; w < (n + 7) / 8; ++w) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      block[w] = x;
    }
    if (std::fwrite(block.data(), 1, n, out) != n) {
      std::perror(path.c_str());
      std::exit(1);
    }
    size -= n;
  }
  std::fclose(out);
}

// Mostly small files, some of a few hundred KiB, a few of several MiB:
// about 33 KiB on average.
uint64_t DrawSize(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double kind = unit(random);
  double low = 8, high = 64 << 10;
  if (kind > 0.996) {
    low = 1 << 20, high = 8 << 20;
  } else if (kind > 0.956) {
    low = 64 << 10, high = 1 << 20;
  }
  return static_cast<uint64_t>(low * std::pow(high / low, unit(random)));
}

int Tree(const fs::path& root, int files, int folders, uint64_t seed) {
  std::mt19937_64 random(seed);
  // Folders nest up to four deep: each new folder goes under a random earlier one.
  std::vector<fs::path> dirs{root};
  fs::create_directories(root);
  for (int i = 1; i <= folders; ++i) {
    std::uniform_int_distribution<size_t> pick(0, dirs.size() - 1);
    fs::path parent = dirs[pick(random)];
    if (std::distance(root.begin(), root.end()) + 4 <= std::distance(parent.begin(), parent.end())) parent = root;
    char name[32];
    std::snprintf(name, sizeof name, "dir%03d", i);
    dirs.push_back(parent / name);
    fs::create_directories(dirs.back());
  }
  const char* types[] = {"dtx", "ltb", "wav", "spr", "txt", "dat"};
  uint64_t total = 0;
  for (int i = 0; i < files; ++i) {
    std::uniform_int_distribution<size_t> pick(0, dirs.size() - 1);
    const uint64_t size = DrawSize(random);
    char name[32];
    std::snprintf(name, sizeof name, "file%05d.%s", i, types[i % 6]);
    WriteContents(dirs[pick(random)] / name, size, seed + i);
    total += size;
  }
  std::printf("%s: %d files in %d folders, %.1f MiB\n", root.c_str(), files, folders + 1, total / 1048576.0);
  return 0;
}

// Many small files, sizes spread evenly on a log scale from 8 bytes to
// max_size, in folders nested the way a game's resources are: ten top
// folders, at most sixteen subfolders in any folder, at most five levels deep.
int SmallTree(const fs::path& root, int files, int folders, uint64_t seed, uint64_t max_size) {
  std::mt19937_64 random(seed);
  struct Dir {
    fs::path path;
    int depth, children;
  };
  std::vector<Dir> dirs{{root, 0, 0}};
  std::vector<size_t> open{0};  // folders that may still take a subfolder
  fs::create_directories(root);
  for (int i = 1; i <= folders; ++i) {
    if (open.empty()) {
      std::fprintf(stderr, "%d folders do not fit five levels deep\n", folders);
      return 1;
    }
    std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
    const size_t slot = pick(random), parent = open[slot];
    char name[32];
    std::snprintf(name, sizeof name, "dir%04d", i);
    dirs.push_back({dirs[parent].path / name, dirs[parent].depth + 1, 0});
    fs::create_directory(dirs.back().path);
    if (++dirs[parent].children == (parent == 0 ? 10 : 16)) {
      open[slot] = open.back();
      open.pop_back();
    }
    if (dirs.back().depth < 5) open.push_back(dirs.size() - 1);
  }
  const char* types[] = {"dtx", "ltb", "wav", "spr", "txt", "dat"};
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<size_t> pick(0, dirs.size() - 1);
  const double low = 8, high = std::max<double>(max_size, low);
  uint64_t total = 0;
  for (int i = 0; i < files; ++i) {
    const uint64_t size = static_cast<uint64_t>(low * std::pow(high / low, unit(random)));
    const size_t dir = pick(random);
    char name[32];
    std::snprintf(name, sizeof name, "file%06d.%s", i, types[i % 6]);
    WriteContents(dirs[dir].path / name, size, seed + i);
    total += size;
  }
  std::printf("%s: %d files in %d folders, %.1f MiB\n", root.c_str(), files, folders + 1, total / 1048576.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 5 && args[0] == "tree") {
    return Tree(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stoull(args[4]));
  }
  if (args.size() == 6 && args[0] == "small") {
    return SmallTree(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stoull(args[4]), std::stoull(args[5]));
  }
  if (args.size() == 4 && args[0] == "file") {
    WriteContents(args[1], std::stoull(args[2]), std::stoull(args[3]));
    return 0;
  }
  std::fprintf(stderr,
               "usage: quarry-workload tree DIR FILES FOLDERS SEED\n"
               "       quarry-workload small DIR FILES FOLDERS SEED MAXBYTES\n"
               "       quarry-workload file PATH BYTES SEED\n");
  return 2;
}
