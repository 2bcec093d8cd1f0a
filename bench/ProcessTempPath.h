#pragma once
// A path in the temporary folder that belongs to this process: benchmark
// programs run side by side (several builds' ctest on one machine) and
// must not write into each other's files.

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path ProcessTempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}
