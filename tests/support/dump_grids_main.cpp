// SPDX-License-Identifier: MIT
// dump_grids MODULE CORPUS OUTPUT
// dump_grids MODULE CORPUS -
//
// Loads MODULE and calls it once for each *.ini file of the directory CORPUS, in
// name order, each time on a fresh marker buffer, and writes the whole buffer the
// call leaves to OUTPUT/<file name>.grid; with "-" for OUTPUT it prints a line
// "<file name> <64-bit FNV-1a of the buffer's bytes>" for each instead, for corpora
// too large to keep every buffer of. Two builds of the module (the Linux and the
// Windows one) that read and compute alike write the same files byte for byte;
// settings carried from call to call (BigHole) carry alike, since the order is fixed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/module_host.h"

namespace {

using torvik::test::Bytes;

uint64_t Fnv1a(const Bytes& bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001B3u;
  return hash;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "dump_grids: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace torvik::test;
  if (argc != 4) return Fail("usage: dump_grids MODULE CORPUS OUTPUT");

  std::string error;
  const torvik::loader::LoadedModule module = torvik::loader::LoadModule(fs::path(argv[1]), error);
  if (module.handle == nullptr || module.exec == nullptr) return Fail(argv[1] + (": " + error));

  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(argv[2]))) {
    if (entry.is_regular_file() && entry.path().extension() == ".ini")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) return Fail(std::string("no .ini files in ") + argv[2]);

  const bool digests = std::string(argv[3]) == "-";
  for (const fs::path& file : files) {
    Bytes buffer = MarkerBuffer();
    const std::u16string path = HostPath(fs::absolute(file));
    RunWithPath(path.c_str(), buffer, module);
    if (digests) {
      std::printf("%s %016llx\n", file.filename().string().c_str(),
                  static_cast<unsigned long long>(Fnv1a(buffer)));
      continue;
    }
    const fs::path out = fs::path(argv[3]) / (file.filename().string() + ".grid");
    std::ofstream stream(out, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(buffer.data()),
                 static_cast<std::streamsize>(buffer.size()));
    if (!stream) return Fail("cannot write " + out.string());
  }
  if (!digests) std::printf("%zu grids written\n", files.size());
  return 0;
}
