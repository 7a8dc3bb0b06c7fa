// placeholder
#include "settings/decimal_separator.h"
namespace torvik {
char16_t DecimalSeparator() { return u'.'; }
}  // namespace torvik
