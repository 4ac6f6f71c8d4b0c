#pragma once

// Marks the functions and classes the shared library exports; everything else stays hidden.
#if defined(HSP_BUILDING_LIBRARY)
#define HSP_EXPORT __attribute__((visibility("default")))
#else
#define HSP_EXPORT
#endif
