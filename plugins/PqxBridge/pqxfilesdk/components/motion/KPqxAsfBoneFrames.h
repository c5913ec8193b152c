#pragma once
/// \file KPqxAsfBoneFrames.h
/// The frames a parsed ASF skeleton's bones take in a scene: each bone's offset from its parent's
/// joint and its static local translation and rotation, and the removal of bones without channels
/// (dummies) whose children then hang from the dummy's parent. With translation in offset the
/// joint offsets are meant for the nodes' rotation offsets, with rotation in pre-rotation the axis
/// rotations for their pre-rotations; otherwise they go into the base translation and rotation.

namespace pqxsdk_2012_0 {

class KPqxAsfBone;

/// Visits each bone before its children.
void ComputeBoneFrames(KPqxAsfBone *pRoot, bool pTranslationInOffset, bool pRotationInPreRotation);
/// The bone itself stays; every dummy below it goes, its children moved to the end of its
/// parent's children, last first.
void CollapseDummyBones(KPqxAsfBone *pBone, bool pTranslationInOffset, bool pRotationInPreRotation);

} // namespace pqxsdk_2012_0
