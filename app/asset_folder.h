#pragma once
// Where the program's pictures, sounds and font are: found when it starts, never
// a build path compiled in, so a build folder, an installed copy and a moved one
// all run.
#include <string>
#include <vector>

// The folders asked, in order: the one given on the command line (when given,
// it is the only one), `assets` next to the program, and the installed data
// folder `../share/velantra` beside the program's own folder.
std::vector<std::string> assetFolderCandidates(const std::string& given,
                                               const std::string& programFolder);

// The first candidate that holds the game's files; empty, with `error` set to
// one line naming the folders tried, when none does.
std::string findAssetFolder(const std::string& given, const std::string& programFolder,
                            std::string& error);

// The folder of the running program (from /proc/self/exe, else from argv[0]).
std::string programFolder(const char* argv0);
