#pragma once
/// \file DaeTextureChannels.h
/// The texture channels the COLLADA writer carries over: each an effect channel element and
/// the texture layer element type that feeds it, indexed 0 to 5.

namespace pqxsdk_2012_0 {

inline constexpr int cDaeTextureChannelCount = 6;

/// "ambient", "diffuse", "emission", "reflective", "specular", "transparent"; "INVALID" for
/// any other index.
const char *DaeTextureChannelName(int pChannel);
/// The layer element type of the channel's textures; -1 for any other index.
int DaeTextureChannelType(int pChannel);

} // namespace pqxsdk_2012_0
