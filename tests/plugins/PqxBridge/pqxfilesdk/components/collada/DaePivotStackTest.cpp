// Which transform stacks of a node map onto the pivot transform part by part.
#include "collada/DaePivotStack.h"

#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace pqx_dae_pivot_stack_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

class DaePivotStack : public PqxFormatFixture
{
};

TEST_F(DaePivotStack, StacksFitWhenEveryPartIsKnownAndWithinItsLimit)
{
    // One transform stack: a label for failure messages, the children of the node as XML, and
    // whether the stack is expected to fit.
    struct StackCase
    {
        const char *mName;
        const char *mChildren;
        bool mFits;
    };
    // Cases at a limit come in pairs, one that just fits and one with a part too many. Two
    // translates fit and a third does not, with or without sids. Post-rotations and rotate axes
    // share a limit of three, while joint orients count apart: three joint orients with 1 + 2 of
    // the others fit, with 3 + 1 they do not. Each pivot sid may occur once. A matrix never fits,
    // but skew, lookat and elements that are no transforms do not stand in the way.
    const StackCase lCases[] = {
        {"translate, three rotations, scale",
         R"(<translate sid="translate"/><rotate sid="rotateZ"/><rotate sid="rotateY"/><rotate sid="rotateX"/><scale/>)",
         true},
        {"a fourth rotation",
         R"(<translate sid="translate"/><rotate sid="rotateZ"/><rotate sid="rotateY"/><rotate sid="rotateX"/>)"
         R"(<rotate sid="RotX"/><scale/>)",
         false},
        {"an unknown translate sid", R"(<translate sid="offset"/>)", false},
        {"an unknown rotate sid", R"(<rotate sid="spin"/>)", false},
        {"a rotation without sid", R"(<rotate/><rotate sid=""/>)", true},
        {"a matrix alone", R"(<matrix/>)", false},
        {"a matrix after fitting parts", R"(<translate/><matrix/>)", false},
        {"skew and lookat", R"(<skew/><lookat/><perspective/><node/><extra/>)", true},
        {"two translates without sid", R"(<translate/><translate/>)", true},
        {"three translates without sid", R"(<translate/><translate/><translate/>)", false},
        {"origin and translate", R"(<translate sid="origin"/><translate sid="translate"/>)", true},
        {"origin, translate and translation",
         R"(<translate sid="origin"/><translate sid="translate"/><translate sid="translation"/>)", false},
        {"four rotate axes",
         R"(<rotate sid="jointOrientX"/><rotate sid="jointOrientY"/><rotate sid="jointOrientZ"/>)"
         R"(<rotate sid="post-rotationX"/><rotate sid="post-rotationY"/><rotate sid="post-rotationZ"/>)"
         R"(<rotate sid="rotateAxisX"/>)",
         false},
        {"joint orients and rotate axes",
         R"(<rotate sid="jointOrientX"/><rotate sid="jointOrientY"/><rotate sid="jointOrientZ"/>)"
         R"(<rotate sid="post-rotationX"/><rotate sid="rotateAxisY"/><rotate sid="rotateAxisZ"/>)",
         true},
        {"every pivot once",
         R"(<translate sid="rotatePivotTranslation"/><translate sid="rotatePivot"/>)"
         R"(<translate sid="rotatePivotInverse"/><translate sid="scalePivotTranslation"/>)"
         R"(<translate sid="scalePivot"/><translate sid="scalePivotInverse"/><rotate sid="rotation_y"/>)",
         true},
        {"a rotate pivot twice", R"(<translate sid="rotatePivot"/><translate sid="rotatePivot"/>)", false},
        {"a scale pivot inverse twice",
         R"(<translate sid="scalePivotInverse"/><translate sid="scalePivotInverse"/>)", false},
        {"a scale of any sid", R"(<scale sid="foo"/>)", true},
        {"two scales", R"(<scale/><scale sid="scale"/>)", false},
        {"sids are case-sensitive", R"(<rotate sid="rotatex"/>)", false},
        {"no transform", "", true},
    };
    for (const StackCase &lCase : lCases) {
        // The children are wrapped in a node element, which becomes the root and so the node under
        // test. The case without transforms gives an empty node.
        const DaeDocument lDocument = ParseDaeText(std::string("<node>") + lCase.mChildren + "</node>");
        // Needed because a null node counts as fitting: a text that did not parse would otherwise
        // pass each case that expects true.
        ASSERT_NE(DaeRootOf(lDocument), nullptr) << lCase.mName;
        // The label is printed with a failure, since the loop runs all the cases in one test.
        EXPECT_EQ(DaeFitsPivotTransformStack(DaeRootOf(lDocument)), lCase.mFits) << lCase.mName;
    }
    // Without a node there is no part that could fail to fit.
    EXPECT_TRUE(DaeFitsPivotTransformStack(nullptr));
}

} // namespace pqx_dae_pivot_stack_test
