#pragma once
// The bytes this process has read from files and pipes so far (the kernel's count in
// /proc/self/io), whoever read them: a library's reads inside one call count too.
#include <cstdint>
#include <fstream>
#include <string>

namespace kwz::test {

inline int64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = -1;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

}  // namespace kwz::test
