#pragma once
// Writing, creating and starting refuse a path that names two existing
// entries (a Linux folder name may hold "\", which ホルミナ also composes
// paths with): guessing could replace or start another file than the one the
// user chose.

#include <string>

namespace horumina {

// Raises EAmbiguousPathError naming both entries where there are two.
void RefuseAmbiguousPath(const std::string& path);

}  // namespace horumina
