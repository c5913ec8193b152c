#pragma once
/// \file KPqxCharacterPose.h
/// One pose of a character: a private scene, the pose scene, holding a copy of a skeleton's
/// node hierarchy under its root and one character "PoseCharacter" whose links point at the
/// nodes of that copy. The pose scene is an object of the manager like any other: it outlives
/// the pose and ends with the manager's other objects.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxCharacter;
class KPqxNode;
class KPqxScene;

class KPqxCharacterPose : public KPqxObjectOf<KPqxCharacterPose, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The common construction, then a new empty pose scene of the manager holding a new
    /// "PoseCharacter".
    bool Construct(const KPqxObject *pFrom) override;
    /// From another pose: the base copy, then the other's hierarchy cloned under this pose's
    /// root (next to the nodes already there) and the other's pose character copied onto this
    /// one, its links, effectors and control-set links bound by node name to the first node of
    /// that name under this root (depth first). Nothing from itself or another class.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Clears the pose scene (the pose character and the hierarchy go with it) and creates a new
    /// "PoseCharacter"; its index in the scene, -1 without a pose scene.
    int Reset();
    /// Null once the pose is ended.
    KPqxScene *GetPoseScene() const { return mPoseScene; }
    KPqxNode *GetRootNode() const;
    /// The pose scene's character 0.
    KPqxCharacter *GetCharacter() const;

protected:
    ~KPqxCharacterPose() override = default;
    /// Forgets the pose scene, then the base step.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxScene *mPoseScene = nullptr;
};

} // namespace pqxsdk_2012_0
