// The decimal separator the module reads Depth with: the one of the user's default
// locale, which the module takes when it is loaded into this process. "." when the
// locale has none that fits one UTF-16 unit.
#pragma once

namespace torvik::cli {

char16_t ModuleDecimalSeparator();

}  // namespace torvik::cli
