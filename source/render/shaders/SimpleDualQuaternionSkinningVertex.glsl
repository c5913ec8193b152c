#version 120
// The surface of a posed mesh whose palette holds dual quaternions.
#define PALETTE_TEXTURE
#define SKIN_DUAL_QUATERNIONS
#include "SkinnedSurfaceVertex.bin"
