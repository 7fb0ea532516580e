// A folder of its own for one test, removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp replaces the trailing six X's with a unique suffix and creates the folder in place,
    // so two tests never share a folder; the string's buffer is writable through data().
    std::string pattern = (std::filesystem::temp_directory_path() / "mendora-test-XXXXXX").string();
    // A failure only marks the test failed: construction goes on, m_path is taken from the pattern
    // as it stands, and later file operations under it fail instead.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    m_path = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is simply left behind.
    std::filesystem::remove_all(m_path, ignored);
  }

  const std::filesystem::path& path() const { return m_path; }
  std::string file(const std::string& name) const { return (m_path / name).string(); }
  // The names of the entries in the folder.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    // Entries come in no set order, and the iterator throws when the folder no longer exists.
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) names.push_back(entry.path().filename());
    return names;
  }

 private:
  std::filesystem::path m_path;
};

inline std::vector<unsigned char> readFileBytes(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  // A file that cannot be opened yields no bytes, so a missing file reads as empty rather than
  // failing.
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline std::string readFileText(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  // An existing file is truncated before the bytes are written.
  std::ofstream stream(path, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
