#pragma once
// Reading the game's files (pictures, the font, sounds) without surprises: a
// folder, a device or an unreadable file in place of one is a problem named in
// a few words, never an exception and never a blocked read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace raster {

// Why `path` cannot be read as an ordinary file ("no such file", "a folder, not a file", ...),
// or an empty text when it can.
std::string fileProblem(const std::string& path);

// The whole content of the ordinary file `path`, of at most `maxBytes` bytes. On failure
// returns false with `problem` set to a few words.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem,
                   std::size_t maxBytes);

// The same for a text file of the game's (the rules text, some kilobytes), into `text`.
inline constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
bool readWholeText(const std::string& path, std::string& text, std::string& problem,
                   std::size_t maxBytes);

}  // namespace raster
