// Symbol visibility of the library: everything is hidden unless marked QV_EXPORT, so the
// shared object exposes exactly the public Qv_ classes and nothing of its internals.
#pragma once

// The library builds on Linux (POSIX) with GCC or Clang, whose visibility attribute this is.
#if !defined(__GNUC__)
#error "libQv_Report builds with GCC or Clang only: it relies on their visibility attribute"
#endif

#define QV_EXPORT __attribute__((visibility("default")))
