// SPDX-License-Identifier: MIT
// How exhausted memory leaves a call: the platform's own exception mechanism.
#pragma once

namespace torvik {

// Called once the call's resources are released and the caller's floating-point
// mode is restored, outside any handler. Never returns: on POSIX a std::bad_alloc
// travels on to the host; on Windows a structured exception is raised in its place,
// since no C++ exception may cross that boundary.
[[noreturn]] void LeaveOnExhaustedMemory();

}  // namespace torvik
