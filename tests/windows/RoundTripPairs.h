#pragma once
// Source/destination pairs for running the written batch file: a seeded
// generator of names that Windows allows, each pair with the tree to make on
// disk and what 選択決定 and the copy must give; and the comparison of a copied
// tree with the expected one. Standard C++ only, so both can be tried
// anywhere; the Windows harness makes the trees and runs cmd.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roundtrip {

// The longest path that XCOPY and the other MAX_PATH callers can open: 260
// less the terminating NUL, counted in UTF-16 units.
inline constexpr std::size_t kLongestPath = 259;
// The longest line cmd reads whole.
inline constexpr std::size_t kLongestLine = 8191;

// One file or folder; `path` is absolute in a plan's `make`, relative to the
// landing folder in `expected`; "\" joins its parts. UTF-8.
struct Entry {
    std::string path;
    bool folder = false;
    std::string bytes;
};
using Tree = std::vector<Entry>;

enum class Outcome {
    Copied,            // the copy at `landing` equals `expected`
    RefusedCharacter,  // 選択決定 refuses it, naming `refusedCode`
    RefusedPath,       // 選択決定 refuses it, naming the path limit and the refused side
    RefusedLong,       // 選択決定 refuses it, naming the line limit
};

struct Pair {
    int id = 0;
    std::string kind;                 // its row in the figures
    std::string source, destination;  // as typed into the window
    Tree make;                        // made on disk before 選択決定, in this order
    std::string landing;              // where the copy must be
    Tree expected;                    // relative to `landing`, sorted
    bool sharedLanding = false;       // a drive root: only the top names of `expected` are compared
    Outcome outcome = Outcome::Copied;
    char32_t refusedCharacter = 0;  // for RefusedCharacter
    std::string refusedCode;        // its code, "U+202E"
    bool refusedSource = false;     // the source is refused, not the destination
};

// Where the pairs may live. Paths are absolute, joined with "\", without a
// trailing "\". A drive is "X:" naming a fresh, empty drive; empty when none.
struct Places {
    std::string work;            // a fresh folder
    std::string profile;         // the value of USERPROFILE
    std::string profileScratch;  // a name not yet taken in `profile`
    std::string sourceDrive;     // copied whole by one pair
    std::string shortDrive;      // holds the names near 255 characters, in folders
    std::string landingDrive;    // the drive root as a destination
    std::string rootFileDrive;   // holds only files, at its root
};

struct Plan {
    std::vector<std::pair<std::string, std::string>> environment;  // set before 選択決定 and cmd
    std::vector<Pair> pairs;
};

// The same seed, count and places give the same plan.
Plan MakePlan(std::uint32_t seed, int count, const Places& places);

// Every difference of `actual` from `expected` (both relative, any order):
// missing, extra, folder against file, differing bytes. Empty when equal.
std::vector<std::string> CompareTrees(Tree expected, Tree actual);

// The length as Windows counts it: UTF-16 units.
std::size_t Utf16Length(std::string_view utf8);

// Every kind the generator makes, in the order of the figures.
const std::vector<std::string>& Kinds();

}  // namespace roundtrip
