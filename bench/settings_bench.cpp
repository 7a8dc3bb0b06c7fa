// SPDX-License-Identifier: MIT
// The value conversions on typical texts, and the file reader on two large files
// beside a plain read of the same file: one whose "Setup" section comes last, after
// a host's own sections, and one whose "Setup" section comes first and is mostly
// lines that change no value.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/raw_read.h"
#include "bench/scratch_files.h"
#include "bench/timed_in_turn.h"
#include "settings/profile_lookup.h"
#include "settings/settings_loader.h"
#include "settings/shape_settings.h"
#include "settings/value_text.h"

namespace torvik::bench {
namespace {

constexpr std::size_t kLargeFileMebibytes = 10;

constexpr std::array<std::u16string_view, 6> kKeys = {u"AspectRate", u"Type",    u"Count",
                                                      u"Depth",      u"Crystal", u"BigHole"};

// The values of the "Setup" section at the end of the large file, joined with commas.
constexpr std::u16string_view kLargeFileValues = u"1,3,32,20,0,0,";

// A "Setup" section of `size` bytes that the reader must walk to its end: a value
// past the length cap first, then lines that change nothing (comments, names longer
// than any key or starting like none, lines of keys already found, lines without
// "="), and the other keys last.
std::string JunkInSetupText(std::size_t size) {
  std::string text = "[Setup]\r\nBigHole=";
  text.append(std::size_t{1} << 20, '0');  // only its first 2047 units count
  text += "\r\n";
  const std::string tail = "AspectRate=1\r\nType=3\r\nCount=32\r\nDepth=20\r\nCrystal=0\r\n";
  for (std::size_t line = 0; text.size() + tail.size() < size; ++line) {
    const auto length = static_cast<std::size_t>(40 + (line * 937) % 3000);
    switch (line % 5) {
      case 0:
        text += "; " + std::string(length, 'c');
        break;
      case 1:
        text += "AspectRateOfTheLayer" + std::to_string(line) + " = " + std::string(length, 'v');
        break;
      case 2:
        text += "Property" + std::to_string(line) + "=" + std::string(length, 'p');
        break;
      case 3:
        text += "BigHole = " + std::string(length, '1');  // found already
        break;
      case 4:
        text += std::string(length, 'n');
        break;
    }
    text += "\r\n";
  }
  return text + tail;
}

std::u16string JunkInSetupValues() {
  return u"1,3,32,20,0," + std::u16string(kMaxValueLength, u'0') + u",";
}

// The texts the benchmark names show, and the same as the conversion sees them.
struct ValueText {
  const char* shown;
  std::u16string_view text;
};

constexpr ValueText kIntegerTexts[] = {{"1", u"1"},
                                       {"32", u"32"},
                                       {"-0x1F", u"-0x1F"},
                                       {"$FFFFFFFF", u"$FFFFFFFF"},
                                       {"2147483647", u"2147483647"},
                                       {"abc", u"abc"}};
constexpr ValueText kDecimalTexts[] = {{"20", u"20"},
                                       {"20.5", u"20.5"},
                                       {"2.5E1", u"2.5E1"},
                                       {"-3", u"-3"},
                                       {"0.15748031496062992", u"0.15748031496062992"},
                                       {"abc", u"abc"}};
constexpr ValueText kFlagTexts[] = {{"0", u"0"}, {"1", u"1"}, {"true", u"true"}};

void BenchReadInteger(benchmark::State& state, std::u16string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(ReadInteger(text));
  }
}

void BenchReadDecimal(benchmark::State& state, std::u16string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(ReadDecimal(text, u'.'));
  }
}

void BenchReadFlag(benchmark::State& state, std::u16string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(ReadFlag(text, false));
  }
}

// All six keys, as the settings step asks for them, once.
void LookUpAllKeys(const std::u16string& path, std::u16string& values) {
  ProfileLookup lookup(path, kKeys);
  values.clear();
  for (std::size_t key = 0; key < kKeys.size(); ++key) {
    const std::u16string_view value = lookup.ValueAt(key);
    benchmark::DoNotOptimize(value.data());
    values.append(value).push_back(u',');
  }
}

// The lookup of a large file and a raw read of it, timed in turn (timed_in_turn.h): a
// read of 10 MiB from the page cache moves by half its time with the neighbours' use of
// memory. `expected` joins the values. The counters are nanoseconds per lookup and per
// read and their ratio.
void BenchProfileLookup(benchmark::State& state, std::u16string path, std::string file,
                        std::u16string expected) {
  std::u16string values;
  std::vector<unsigned char> chunk(kReadChunkSize);
  const std::array<double, 2> nanoseconds =
      TimeInTurn<2>(state,
                    {[&] { LookUpAllKeys(path, values); },
                     [&] { benchmark::DoNotOptimize(ReadWholeFile(file.c_str(), chunk)); }},
                    1);
  // A reader that stopped early would be measured doing less than its work.
  if (values != expected) state.SkipWithError("the reader did not find the last values");
  state.counters["lookup_ns"] = nanoseconds[0];
  state.counters["read_ns"] = nanoseconds[1];
  state.counters["per_read"] = nanoseconds[0] / nanoseconds[1];
}

// The settings step of one call on a typical settings file, beside BenchReadFile.
void BenchSettingsLoader(benchmark::State& state, std::u16string path) {
  ShapeSettings settings;
  for (auto _ : state) {
    SettingsLoader(path, settings, u'.');
    benchmark::DoNotOptimize(&settings);
  }
  if (settings.Type != 3 || settings.Count != 32) state.SkipWithError("the file was not read");
}

// The floor of a reader: the file's bytes read in the reader's chunk size.
void BenchReadFile(benchmark::State& state, std::string file) {
  std::vector<unsigned char> chunk(kReadChunkSize);
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(file.c_str(), chunk));
}

}  // namespace

void RegisterSettingsBenchmarks() {
  for (const ValueText& value : kIntegerTexts) {
    benchmark::RegisterBenchmark((std::string("ReadInteger/text:") + value.shown).c_str(),
                                 BenchReadInteger, value.text);
  }
  for (const ValueText& value : kDecimalTexts) {
    benchmark::RegisterBenchmark((std::string("ReadDecimal/text:") + value.shown).c_str(),
                                 BenchReadDecimal, value.text);
  }
  for (const ValueText& value : kFlagTexts) {
    benchmark::RegisterBenchmark((std::string("ReadFlag/text:") + value.shown).c_str(),
                                 BenchReadFlag, value.text);
  }

  const auto typical = WriteScratchFile("typical.ini", SettingsText(1, 3, 32));
  benchmark::RegisterBenchmark("SettingsLoader/typical", BenchSettingsLoader, typical.u16string())
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("SettingsLoaderFloor/typical", BenchReadFile, typical.string())
      ->Unit(benchmark::kMicrosecond);

  const std::string size = "/MiB:" + std::to_string(kLargeFileMebibytes);
  const auto setupLast = WriteScratchFile(
      "setup-last.ini", LargeSettingsText(kLargeFileMebibytes << 20, SettingsText(1, 3, 32)));
  benchmark::RegisterBenchmark(("ProfileLookup" + size + "/setup:last").c_str(), BenchProfileLookup,
                               setupLast.u16string(), setupLast.string(),
                               std::u16string(kLargeFileValues))
      ->Unit(benchmark::kMillisecond);

  const auto junk =
      WriteScratchFile("junk-in-setup.ini", JunkInSetupText(kLargeFileMebibytes << 20));
  benchmark::RegisterBenchmark(("ProfileLookup" + size + "/setup:junk").c_str(), BenchProfileLookup,
                               junk.u16string(), junk.string(), JunkInSetupValues())
      ->Unit(benchmark::kMillisecond);
}

}  // namespace torvik::bench
