#pragma once
// A scene with an animation stack, its base layer and a node to animate, for the filters over
// animation curves.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

namespace pqxsdk_2012_0::test {

class AnimLayerScene : public ManagedObjects
{
protected:
    AnimLayerScene()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(mScene && mScene->CreateAnimStack("take"));
        KPqxAnimStack *lStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        mBase = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
        mNode = KPqxNode::Create(mScene, "cube");
        EXPECT_TRUE(mBase && mNode);
    }
    KPqxScene *mScene = nullptr;
    KPqxAnimLayer *mBase = nullptr;
    KPqxNode *mNode = nullptr;
};

} // namespace pqxsdk_2012_0::test
