// placeholder
#include "settings/value_text.h"
namespace torvik {
std::optional<int32_t> ReadInteger(std::u16string_view) { return std::nullopt; }
bool ReadFlag(std::u16string_view, bool current) { return current; }
std::optional<double> ReadDecimal(std::u16string_view, char16_t) { return std::nullopt; }
}  // namespace torvik
