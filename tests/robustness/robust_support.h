// SPDX-License-Identifier: MIT
// What the robustness tests share: settings texts, calls of the built module on
// host buffers, grid comparison, and running a piece of a test in a child process
// with a time limit, so that a hang, a trap or a crash is reported rather than
// taking the test run down.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace torvik::robust {

// A "Setup" section with the six keys, values written as given.
std::string SetupText(const std::string& aspectRate, const std::string& type,
                      const std::string& count, const std::string& depth,
                      const std::string& crystal, const std::string& bigHole);

// A plain host buffer of 796104 bytes holding the marker pattern.
std::vector<std::byte> MarkerHostBuffer();

// One PluginExecKV7 call of the built module with `path` (null allowed).
void CallModule(const char16_t* path, std::byte* buffer);

// One call with a settings file holding `contents`, on a fresh marker buffer.
std::vector<std::byte> GridForSettings(const std::string& contents);

// The grid of the defaults (an empty settings file), made once.
const std::vector<std::byte>& DefaultGrid();

// Same header fields and same bits in every point of the grid the header names.
bool SameGrid(const std::byte* a, const std::byte* b);

struct ChildOutcome {
  bool timedOut = false;
  bool exited = false;  // returned from the body or called exit
  int exitCode = -1;
  int signal = 0;
};

// Runs `body` in a forked child; its result becomes the exit code. The child is
// killed after `limit`.
ChildOutcome RunInChild(const std::function<int()>& body, std::chrono::seconds limit);

// "exit 0", "exit 3", "signal 8", "timed out": for failure messages.
std::string Describe(const ChildOutcome& outcome);

inline bool Succeeded(const ChildOutcome& outcome) {
  return !outcome.timedOut && outcome.exited && outcome.exitCode == 0;
}

// True in a build with AddressSanitizer.
bool UnderAddressSanitizer();

}  // namespace torvik::robust
