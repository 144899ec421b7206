#pragma once
// Web addresses the engine builds for the game.
#include <string>

namespace engine {

// The file address of a path, with every byte other than letters, digits, -._~
// and '/' escaped: "/home/a b/rules.html" gives "file:///home/a%20b/rules.html",
// and a '%', '#' or '?' in a folder's name can no longer cut the address short.
// A relative path is taken from the current folder.
std::string fileUrl(const std::string& path);

}  // namespace engine
