#version 120
// The surface of a posed mesh whose palette holds matrices.
#define PALETTE_TEXTURE
#define SKIN_MATRICES
#include "SkinnedSurfaceVertex.bin"
