// A pictures folder of its own for the album tests, with the library's folder inside it, and
// files written with chosen modification times.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PhotoLibraryFetch.h"
#include "tests/support/TemporaryFolder.h"

class AlbumsLibraryFolders {
 public:
  AlbumsLibraryFolders() { std::filesystem::create_directories(libraryFolder()); }

  std::string picturesFolder() const { return m_pictures.path().string(); }
  std::string libraryFolder() const { return m_pictures.file("Mendora"); }
  platform::PhotoLibraryFetch library() const { return platform::PhotoLibraryFetch(libraryFolder(), picturesFolder()); }

  // Writes a file at a path relative to the pictures folder (its folder made as needed), modified
  // `age` seconds before a fixed moment, so that order by time does not depend on the test's speed.
  std::string writeFile(const std::string& relativePath, int age = 0) const {
    const std::filesystem::path path = m_pictures.path() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "picture";
    std::filesystem::last_write_time(path, m_moment - std::chrono::seconds(age));
    return path.string();
  }
  std::string makeFolder(const std::string& relativePath) const {
    const std::filesystem::path path = m_pictures.path() / relativePath;
    std::filesystem::create_directories(path);
    return path.string();
  }

 private:
  testsupport::TemporaryFolder m_pictures;
  const std::filesystem::file_time_type m_moment =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
};
