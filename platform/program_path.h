#pragma once

#include <string>
#include <string_view>

namespace bm {

// The program's full path when it is an executable file in one of PATH's folders, else "".
// Helpers the game starts are looked up here and started by path, never through a shell.
std::string FindOnPath(std::string_view program);

}  // namespace bm
