#include <gtest/gtest.h>

#include "tests/support/module_host.h"

namespace torvik::test {
namespace {

TEST(Boundary, NameString) {
  const char16_t* name = Module().name();
  EXPECT_EQ(std::u16string_view(name, 9), std::u16string_view(u"Torvik,6\0", 9));
  EXPECT_EQ(name, Module().name());
}

}  // namespace
}  // namespace torvik::test
