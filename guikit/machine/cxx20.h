// guikit's headers are C++20: a program compiled to an older standard is
// told so here, before the first line that needs it.
#pragma once

#if !defined(__cplusplus) || __cplusplus < 202002L
#error "guikit needs C++20: compile with -std=c++20 or later (CMake's guikit::guikit brings it)"
#endif
