// Files handed to other programs, kept where those programs can still open them after the hand-over.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A program that takes a shared photo (a mail program, one picked in the chooser) opens the file by
// its path some time after the desktop answered, so the file cannot be removed when the hand-over
// ends. Each hand-over writes its file into a folder of its own under Documents/Outbox, and the
// launch removes the folders old enough that no program still reads them.
namespace share_outbox {

// Documents/Outbox.
std::string outboxFolder();

// Writes the bytes as fileName (a plain name, no folders) into a new folder of the outbox and
// answers the file's path; none (logged) when the folder or the file cannot be written.
std::optional<std::string> writeFile(const std::vector<uint8_t>& bytes, const std::string& fileName);

// Removes a file writeFile answered, with its hand-over's folder: no program will read it.
void removeFile(const std::string& path);

// Removes the outbox's folders last changed more than maxAge before now; files of the outbox
// itself and folders younger than that stay.
void removeFoldersOlderThan(std::chrono::system_clock::duration maxAge);

// How long a hand-over's file is kept.
constexpr std::chrono::hours KKeptFor{24};

}  // namespace share_outbox
