#pragma once
/// \file GfxShaderCapabilities.h
/// How much shader work the graphics hardware is rated for.

namespace kalvex {

/// The shader support of the graphics hardware as one figure: filters pick lighter passes
/// below 4096 and leave heavy ones out below 2048. The software renderer this program
/// draws with handles the full passes, so the figure is fixed above both thresholds.
struct GfxShaderCapabilities
{
    int m_iShaderCapacity = 8192;
};

} // namespace kalvex
