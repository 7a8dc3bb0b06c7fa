// How exhausted memory leaves a call: the platform's own exception mechanism.
#pragma once

namespace torvik {

// Called from inside the handler of a std::bad_alloc, after every per-call resource
// is released. Never returns: on POSIX the C++ exception travels on to the host; on
// Windows a structured exception is raised in its place, since no C++ exception
// may cross that boundary.
[[noreturn]] void LeaveOnExhaustedMemory();

}  // namespace torvik
