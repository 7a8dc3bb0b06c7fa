// SPDX-License-Identifier: MIT
// The decimal separator comes from the user's default locale, which the module's
// start-up puts on the loading thread whatever locale the host gave that thread, and
// is fixed for as long as the module stays loaded.
//
// Depth is the probe: a text with the separator reads 20.5, the same as 205e-1, which
// needs no separator; a text with the other convention's separator is rejected, which
// leaves the 20.0 of a file without Depth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/module/windows/fresh_module.h"

namespace torvik::test {
namespace {

wchar_t UserDecimalSeparator() {
  wchar_t text[2] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, 2) > 0 ? text[0] : L'?';
}

Bytes GridWithDepth(const loader::LoadedModule& module, const std::string& depth) {
  const std::string text =
      "[Setup]\nType=1\nCount=10\n" + (depth.empty() ? std::string() : "Depth=" + depth + "\n");
  return RunWithSettings(text, module);
}

// The separator `module` reads, told by its grids: ',' or '.', or '?' when neither
// or both are taken.
char SeparatorSeenBy(const loader::LoadedModule& module) {
  const Bytes exact = GridWithDepth(module, "205e-1");
  const Bytes none = GridWithDepth(module, "");
  const Bytes comma = GridWithDepth(module, "20,5");
  const Bytes point = GridWithDepth(module, "20.5");
  if (exact == none) return '?';  // Depth does not show in the grid at all
  if (comma == exact && point == none) return ',';
  if (point == exact && comma == none) return '.';
  return '?';
}

// Loads a fresh copy while the calling thread has the locale `threadLocale`.
loader::LoadedModule LoadUnderThreadLocale(LCID threadLocale, const std::string& name) {
  const LCID own = GetThreadLocale();
  SetThreadLocale(threadLocale);
  loader::LoadedModule module = LoadOrFail(CopyOfModule(name));
  EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID()) << "the start-up sets the user's locale";
  SetThreadLocale(own);
  return module;
}

constexpr LCID kUnitedStates = 0x0409;  // '.' as separator
constexpr LCID kGermany = 0x0407;       // ','

TEST(ThreadLocale, LoadingTakesTheUserSeparatorWhateverTheThreadHad) {
  const char user = static_cast<char>(UserDecimalSeparator());
  ASSERT_TRUE(user == '.' || user == ',');
  const LCID other = user == '.' ? kGermany : kUnitedStates;
  loader::LoadedModule module = LoadUnderThreadLocale(other, "thread-locale.kvp");
  ASSERT_NE(module.exec, nullptr);
  EXPECT_EQ(SeparatorSeenBy(module), user);

  // Fixed at load: a thread locale changed later does not reach the module.
  const LCID own = GetThreadLocale();
  SetThreadLocale(other);
  EXPECT_EQ(SeparatorSeenBy(module), user);
  SetThreadLocale(own);
  loader::UnloadModule(module);
}

// Runs in a process of its own, started with a German user locale.
TEST(CommaLocaleWindows, UserLocaleGivesTheCommaToTheModule) {
  if (std::getenv("TORVIK_TEST_COMMA_LOCALE") == nullptr) GTEST_SKIP() << "not a comma locale run";
  ASSERT_EQ(UserDecimalSeparator(), L',') << "the emulator did not take the locale from LANG";
  EXPECT_EQ(SeparatorSeenBy(Module()), ',');

  loader::LoadedModule module = LoadUnderThreadLocale(kUnitedStates, "comma-locale.kvp");
  ASSERT_NE(module.exec, nullptr);
  EXPECT_EQ(SeparatorSeenBy(module), ',');
  loader::UnloadModule(module);
}

}  // namespace
}  // namespace torvik::test
