// SPDX-License-Identifier: MIT
// The numbers of the pair's --info lines, which the command line and the page print
// alike: written with a point whatever the C library's locale says.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "pair/info_lines.h"

namespace torvik::pair {
namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The process's C locale for one scope: the one given, then the one before.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
    set_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, before_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  bool set() const { return set_; }

 private:
  std::string before_;
  bool set_ = false;
};

struct DepthRow {
  double depth;
  const char* text;
};

constexpr DepthRow kDepthRows[] = {
    // Twelve significant digits, as a mate's Depth has them.
    {28.8550301151, "28.8550301151 (the settings file holds 288550301151e-10)"},
    {8.39997396003, "8.39997396003 (the settings file holds 839997396003e-11)"},
    // Whole numbers and short ones: no trailing zeros, no exponent in the reading.
    {20, "20 (the settings file holds 2e1)"},
    {127, "127 (the settings file holds 127e0)"},
    {0.5, "0.5 (the settings file holds 5e-1)"},
    {0.00001, "0.00001 (the settings file holds 1e-5)"},
};

void ExpectDepthReadings() {
  for (const DepthRow& row : kDepthRows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(DepthReading(row.depth), row.text);
  }
  EXPECT_EQ(Fixed(12.5, 3), "12.500");
  EXPECT_EQ(Fixed(-0.0, 1), "0.0");  // no minus sign before a zero
}

TEST(PairInfoLines, DepthReadsInDecimalsBesideTheSettingsFilesText) { ExpectDepthReadings(); }

TEST(PairInfoLines, CommaLocaleChangesNoNumber) {
  const LocaleScope comma(kCommaLocale);
  if (!comma.set()) GTEST_SKIP() << kCommaLocale << " is not installed";
  ExpectDepthReadings();
}

}  // namespace
}  // namespace torvik::pair
