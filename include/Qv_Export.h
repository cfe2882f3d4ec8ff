// Symbol visibility of the library: everything is hidden unless marked QV_EXPORT, so the
// shared object exposes exactly the public Qv_ classes and nothing of its internals.
#pragma once

#if defined(_WIN32)
#if defined(QV_REPORT_BUILDING)
#define QV_EXPORT __declspec(dllexport)
#else
#define QV_EXPORT __declspec(dllimport)
#endif
#else
#define QV_EXPORT __attribute__((visibility("default")))
#endif
