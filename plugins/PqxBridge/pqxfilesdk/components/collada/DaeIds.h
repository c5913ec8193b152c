#pragma once
/// \file DaeIds.h
/// The suffixes that tie the elements of one written COLLADA document together; every id is
/// the name of what it stands for followed by its suffix ("box-lib", "skin-Joints").

namespace pqxsdk_2012_0 {

/// The value array of a source.
inline constexpr const char *cDaeArraySuffix = "-array";
/// The geometry of a node; the base of its morph controller and attribute animations.
inline constexpr const char *cDaeGeometrySuffix = "-lib";
inline constexpr const char *cDaeMorphSuffix = "-lib-morph";
inline constexpr const char *cDaeSkinSuffix = "Controller";
inline constexpr const char *cDaeJointsSuffix = "-Joints";
inline constexpr const char *cDaeMatricesSuffix = "-Matrices";
inline constexpr const char *cDaeSkinWeightsSuffix = "-Weights";
inline constexpr const char *cDaeTargetsSuffix = "-targets";
inline constexpr const char *cDaeMorphWeightsSuffix = "-weights";
inline constexpr const char *cDaeEffectSuffix = "-fx";
inline constexpr const char *cDaeImageSuffix = "-image";
inline constexpr const char *cDaeTextureMaterialSuffix = "-Material";
inline constexpr const char *cDaeAnimationSuffix = "-anim";
/// The child node that carries a node's geometric transform.
inline constexpr const char *cDaePivotSuffix = "-Pivot";

} // namespace pqxsdk_2012_0
