// The tests load the module as the command-line host does: the platform's own
// loader (dlopen on POSIX, LoadLibraryW on Windows).
#pragma once

#include "host/module_loader.h"

namespace torvik::test {

using host::ExecutableDirectory;
using host::LoadedModule;
using host::LoadModule;
using host::UnloadModule;

}  // namespace torvik::test
