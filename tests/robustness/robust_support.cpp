// SPDX-License-Identifier: MIT
#include "tests/robustness/robust_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "fuzz/grid_checks.h"
#include "fuzz/guarded_buffer.h"
#include "tests/support/module_host.h"

namespace torvik::robust {

std::string SetupText(const std::string& aspectRate, const std::string& type,
                      const std::string& count, const std::string& depth,
                      const std::string& crystal, const std::string& bigHole) {
  return "[Setup]\nAspectRate=" + aspectRate + "\nType=" + type + "\nCount=" + count +
         "\nDepth=" + depth + "\nCrystal=" + crystal + "\nBigHole=" + bigHole + "\n";
}

std::vector<std::byte> MarkerHostBuffer() {
  const std::byte* marker = fuzz::MarkerPattern();
  return std::vector<std::byte>(marker, marker + fuzz::kGuardedBufferBytes);
}

void CallModule(const char16_t* path, std::byte* buffer) {
  const char16_t* variable = path;
  test::Module().exec(&variable, buffer);
}

std::vector<std::byte> GridForSettings(const std::string& contents) {
  const std::u16string path = test::HostPath(test::WriteSettingsFile(contents, "reference.ini"));
  std::vector<std::byte> buffer = MarkerHostBuffer();
  CallModule(path.c_str(), buffer.data());
  return buffer;
}

const std::vector<std::byte>& DefaultGrid() {
  static const std::vector<std::byte> grid = GridForSettings("");
  return grid;
}

bool SameGrid(const std::byte* a, const std::byte* b) {
  if (a[0] != b[0] || std::memcmp(a + 4, b + 4, 8) != 0) return false;
  const fuzz::GridShape shape = fuzz::HeaderShape(a);
  for (int32_t row = 0; row < shape.rowCount; ++row) {
    const std::size_t at = fuzz::PointAt(row, 0);
    if (std::memcmp(a + at, b + at, static_cast<std::size_t>(shape.columnCount) * 24) != 0) {
      return false;
    }
  }
  return true;
}

ChildOutcome RunInChild(const std::function<int()>& body, std::chrono::seconds limit) {
  ChildOutcome outcome;
  const pid_t child = fork();
  if (child < 0) return outcome;
  if (child == 0) _exit(body());
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.timedOut = true;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.exited = WIFEXITED(status);
  outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return outcome;
}

std::string Describe(const ChildOutcome& outcome) {
  if (outcome.timedOut) return "timed out";
  if (outcome.exited) return "exit " + std::to_string(outcome.exitCode);
  return "signal " + std::to_string(outcome.signal) + " (" + strsignal(outcome.signal) + ")";
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

}  // namespace torvik::robust
