// SPDX-License-Identifier: MIT
// The benchmark groups, each registered by its own file.
#pragma once

#include <cstddef>

namespace torvik::bench {

// Bytes the floor reads at a time: the chunk size of the module's own reader.
inline constexpr std::size_t kReadChunkSize = 64 * 1024;

// Call/Type:t/AspectRate:a through the built module, beside CallFloor; Generator/...
// beside GeneratorFloor. Returns false (with a message on stderr) when the module file
// cannot be loaded.
bool RegisterCallBenchmarks();

// ReadInteger/..., ReadDecimal/..., ReadFlag/...; SettingsLoader on a typical file
// beside SettingsLoaderFloor (reading the file); ProfileLookup on a large file beside
// ProfileLookupFloor.
void RegisterSettingsBenchmarks();

// The host's pieces on the module's grids: HostGridToMesh, HostMeasure, HostFileBytes
// per format, HostRender and HostPng per preview size, and Preview (both) beside
// PreviewFloor (a flat image filled and encoded). Returns false (with a message on
// stderr) when the module file cannot be loaded or its grid read.
bool RegisterHostBenchmarks();

// BoredRun/shape:s/bore:b, a command-line run's way from the module's call to the STL
// bytes with a shaft bore, beside BoredRunFloor/shape:s, the same without. Returns false
// (with a message on stderr) when the module file cannot be loaded.
bool RegisterBoreBenchmarks();

// Mate/<shape>/<fit>: a pair's search and proof with a fit beside the same pair without,
// timed in turn. Returns false (with a message on stderr) when the module file cannot
// be loaded or its grids read.
bool RegisterMateBenchmarks();

// SinCosPowerOfTwo/Count:n, SinCosOtherCount/Count:n on one call's angles and
// SinCosRandom/FullTurn, each beside the C library's sincos on the same angles.
void RegisterSineCosineBenchmarks();

}  // namespace torvik::bench
