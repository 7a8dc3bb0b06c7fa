// SPDX-License-Identifier: MIT
// The two objects of torvik's OBJ file of a pair, read back for the checks that share
// nothing with the code that placed them.
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace torvik::checks {

struct Object {
  std::string name;
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<std::size_t, 3>> faces;  // indices into vertices
};

inline bool ReadObj(const char* path, std::vector<Object>& objects) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  std::size_t before = 0;  // vertices of the objects before the current one
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "o") {
      if (!objects.empty()) before += objects.back().vertices.size();
      objects.push_back({});
      words >> objects.back().name;
    } else if (kind == "v" && !objects.empty()) {
      std::array<double, 3> v{};
      words >> v[0] >> v[1] >> v[2];
      objects.back().vertices.push_back(v);
    } else if (kind == "f" && !objects.empty()) {
      std::array<std::size_t, 3> f{};
      for (std::size_t& corner : f) {
        words >> corner;
        if (corner <= before) return false;
        corner -= before + 1;
        if (corner >= objects.back().vertices.size()) return false;
      }
      objects.back().faces.push_back(f);
    }
  }
  return objects.size() == 2;
}

// Closed with every edge used once in each direction.
inline bool ClosedAndOriented(const Object& object) {
  std::map<std::pair<std::size_t, std::size_t>, int> uses;
  for (const auto& f : object.faces) {
    for (std::size_t k = 0; k < 3; ++k) ++uses[{f[k], f[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : uses) {
    const auto back = uses.find({edge.second, edge.first});
    if (count != 1 || back == uses.end() || back->second != 1) return false;
  }
  return true;
}

}  // namespace torvik::checks
