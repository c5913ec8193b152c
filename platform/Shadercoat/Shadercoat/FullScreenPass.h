#pragma once
/// \file FullScreenPass.h
/// Drawing one full-screen pass into a texture, for the 3D view's post-process filters.

namespace kalvex {

class CgProgram;
class Texture;

/// Loads the identity into the projection and model-view matrices and draws one quad over
/// the whole render target: texture coordinates (0,0), (1,0), (1,1), (0,1) at the corners
/// (-1,-1), (1,-1), (1,1), (-1,1). The matrix mode is left at model-view.
/// Thread-safety: the thread of the current OpenGL context.
void DrawFullScreenQuad();

/// Draws the full-screen quad through the two programs into the current render target, every
/// texel written as the fragment program computes it (no culling, blending or depth test).
/// The matrices, the matrix mode, the enables and the program in use are as before afterwards;
/// the viewport is the caller's.
/// Thread-safety: the thread of the current OpenGL context.
void DrawFullScreenProgram(CgProgram &cVertex, CgProgram &cFragment);

/// Draws the full-screen quad into the texture: the texture becomes the render target, the
/// quad is drawn, and drawing goes back to where it went before.
void RenderToTexture(Texture &cTarget);

/// A new texture of the registered texture class, with no storage yet; the caller owns it.
Texture *CreateTexture();

} // namespace kalvex
