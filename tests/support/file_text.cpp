/*
 * Reads in binary through C stdio; the owning pointer closes the stream on return.
 */
#include "file_text.h"

#include <cstdio>
#include <memory>

namespace test_support {

std::string ReadFileText(const std::string& path) {
  std::string text;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"),
                                                             std::fclose);
  if (!file) return text;
  char buffer[4096];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    text.append(buffer, got);
    // A short read means end of file or an error; either way, what came is returned.
    if (got < sizeof buffer) return text;
  }
}

}  // namespace test_support
