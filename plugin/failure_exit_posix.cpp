#include "plugin/failure_exit.h"

namespace torvik {

void LeaveOnExhaustedMemory() { throw; }

}  // namespace torvik
