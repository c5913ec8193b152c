// The COLLADA node transforms: stacks mapped onto the node's pivot transform or baked into one
// matrix, checked against matrices composed independently in COLLADA's column convention; the
// rotation orders, the pivots, the warnings and the offset of translation curves.
#include "DaeNodeReadingFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "collada/DaeTranslationCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/math/KPqxAffineMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace pqx_collada_reader_transforms_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// A 4×4 matrix acting on column vectors, as COLLADA writes its transforms.
using ColumnMatrix = std::array<std::array<double, 4>, 4>;

ColumnMatrix ColumnIdentity()
{
    // The braces set all elements to zero, so only the diagonal is left to fill.
    ColumnMatrix m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0;
    return m;
}

// With column vectors the right-hand factor acts first, so a stack is composed by multiplying from
// left to right in document order. The result has to start at zero because the inner loop adds to
// it.
ColumnMatrix ColumnProduct(const ColumnMatrix &a, const ColumnMatrix &b)
{
    ColumnMatrix m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[r][c] += a[r][k] * b[k][c];
    return m;
}

ColumnMatrix ColumnTranslate(double x, double y, double z)
{
    ColumnMatrix m = ColumnIdentity();
    // Translation sits in the last column here, while the SDK keeps it in row 3. ExpectWorld swaps
    // the indices to compare the two.
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
    return m;
}

ColumnMatrix ColumnScale(double x, double y, double z)
{
    ColumnMatrix m = ColumnIdentity();
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

// Rodrigues' rotation about the normalised axis.
ColumnMatrix ColumnRotate(double x, double y, double z, double pDegrees)
{
    // The axis may have any length but must not be zero, or the divisions below give NaN. For the
    // axis 0 0 1 and 90 degrees, c is 0 and s is 1, so the first two rows become 0 -1 0 and 1 0 0,
    // which turns X towards Y.
    const double l = std::sqrt(x * x + y * y + z * z);
    x /= l;
    y /= l;
    z /= l;
    const double a = pDegrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    ColumnMatrix m = ColumnIdentity();
    m[0] = {t * x * x + c, t * x * y - s * z, t * x * z + s * y, 0.0};
    m[1] = {t * x * y + s * z, t * y * y + c, t * y * z - s * x, 0.0};
    m[2] = {t * x * z - s * y, t * y * z + s * x, t * z * z + c, 0.0};
    return m;
}

// Reads one node from a stack of transform elements and compares it with matrices built above
// without the SDK, so that an error in the SDK's own matrix code cannot hide one in the reader.
class PqxColladaReaderTransforms : public DaeNodeReadingFixture
{
protected:
    // A failed read is recorded but does not end the test, and the result may be null. Callers
    // that read several values from the node assert on it first.
    KPqxNode *ReadNodeStack(const std::string &pStack)
    {
        EXPECT_TRUE(ReadNodes("<node id=\"i\">" + pStack + "</node>"));
        return Find("i");
    }
    static KPqxVector4 VectorOf(const pqxDouble3 &pValue) { return KPqxVector4(pValue[0], pValue[1], pValue[2]); }
    static KPqxVector4 T(KPqxNode *pNode) { return VectorOf(pNode->LclTranslation.Get()); }
    static KPqxVector4 R(KPqxNode *pNode) { return VectorOf(pNode->LclRotation.Get()); }
    static KPqxVector4 S(KPqxNode *pNode) { return VectorOf(pNode->LclScaling.Get()); }
    // The order is written to a variable that already holds XYZ.
    static int Order(KPqxNode *pNode)
    {
        EPqxRotationOrder lOrder = ePqxEulerXYZ;
        pNode->GetRotationOrder(ePqxSourcePivot, lOrder);
        return lOrder;
    }
    /// The node's translation, XYZ rotation and scaling composed by the SDK, against the
    /// column matrix (the SDK stores the transpose, translation in row 3).
    static void ExpectWorld(KPqxNode *pNode, const ColumnMatrix &pExpected, double pTolerance = 1e-9)
    {
        // Uses only translation, rotation and scaling and takes the angles in XYZ order. It
        // therefore fits only nodes without pivots, offsets, pre- or post-rotation and with the
        // default rotation order. Others need their values checked one by one.
        const KPqxAffineMatrix lWorld(T(pNode), R(pNode), S(pNode));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(lWorld[c][r], pExpected[r][c], pTolerance) << "row " << r << " column " << c;
    }
    static void ExpectVector(const KPqxVector4 &pActual, double x, double y, double z)
    {
        EXPECT_NEAR(pActual[0], x, 1e-9);
        EXPECT_NEAR(pActual[1], y, 1e-9);
        EXPECT_NEAR(pActual[2], z, 1e-9);
    }
    // The reader announces baking only through this warning, so the text must match in full,
    // including the node id used by ReadNodeStack.
    bool Baked() const { return HasMessage("Warning: The transform of node \"i\" is not compatible with PQX, so it is baked into TRS."); }
};

// Written outermost first: the rotation about X stands last and acts first. This is the XYZ order,
// and the stack maps onto the node without baking.
const char *const cTrsStack = "<translate sid=\"translate\">1 2 3</translate><rotate sid=\"rotateZ\">0 0 1 30</rotate>"
                              "<rotate sid=\"rotateY\">0 1 0 20</rotate><rotate sid=\"rotateX\">1 0 0 10</rotate>"
                              "<scale sid=\"scale\">2 2 2</scale>";
// Does not change the world matrix, but a matrix element has no counterpart among the node's
// values. Added to a stack, it forces baking and leaves the expected result as it was.
const char *const cIdentity = "<matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>";

// Builds the matrix of cTrsStack factor by factor in document order, each new one on the right.
ColumnMatrix TrsWorld()
{
    ColumnMatrix m = ColumnTranslate(1, 2, 3);
    m = ColumnProduct(m, ColumnRotate(0, 0, 1, 30));
    m = ColumnProduct(m, ColumnRotate(0, 1, 0, 20));
    m = ColumnProduct(m, ColumnRotate(1, 0, 0, 10));
    return ColumnProduct(m, ColumnScale(2, 2, 2));
}

TEST_F(PqxColladaReaderTransforms, StacksAreMappedOrBakedIntoTheSameWorldMatrix)
{
    // Pairs a stack with its world matrix and tells whether the reader must bake it. Several
    // stacks share one matrix, to show that both ways lead to the same result.
    struct StackCase
    {
        std::string mStack;
        ColumnMatrix mWorld;
        bool mBaked;
    };
    // The three translations add up to 1 2 3, so the world is that of cTrsStack, yet this stack is
    // baked. Two plain translations, as in a later case, are still mapped and summed.
    const std::string lThreeTranslates = "<translate>1 0 0</translate><translate>0 2 0</translate><translate>0 0 3</translate>"
                                         "<rotate sid=\"rotateZ\">0 0 1 30</rotate><rotate sid=\"rotateY\">0 1 0 20</rotate>"
                                         "<rotate sid=\"rotateX\">1 0 0 10</rotate><scale sid=\"scale\">2 2 2</scale>";
    // The first matrix is a move by 1 2 3 after a quarter turn about Z, the second a move by 4 0 0
    // after scaling by 2. Multiplied in document order, they put the origin at 1 6 3: the turn
    // takes 4 0 0 to 0 4 0, and then 1 2 3 is added.
    const std::string lM1 = "<matrix>0 -1 0 1  1 0 0 2  0 0 1 3  0 0 0 1</matrix>";
    const std::string lM2 = "<matrix>2 0 0 4  0 2 0 0  0 0 2 0  0 0 0 1</matrix>";
    const StackCase lCases[] = {
        {cTrsStack, TrsWorld(), false},
        {std::string(cTrsStack) + cIdentity, TrsWorld(), true},
        {cIdentity + std::string(cTrsStack), TrsWorld(), true},
        {lThreeTranslates, TrsWorld(), true},
        {"<translate>1 0 0</translate><translate>0 1 0</translate>", ColumnTranslate(1, 1, 0), false},
        // The first element is the outermost: the rotation turns the origin in place.
        {std::string("<translate>1 0 0</translate><rotate>0 0 1 90</rotate>") + cIdentity,
         ColumnProduct(ColumnTranslate(1, 0, 0), ColumnRotate(0, 0, 1, 90)), true},
        {"<translate>1 0 0</translate><rotate>0 0 1 90</rotate>",
         ColumnProduct(ColumnTranslate(1, 0, 0), ColumnRotate(0, 0, 1, 90)), false},
        {lM1 + lM2,
         ColumnProduct(ColumnProduct(ColumnTranslate(1, 2, 3), ColumnRotate(0, 0, 1, 90)),
                       ColumnProduct(ColumnTranslate(4, 0, 0), ColumnScale(2, 2, 2))),
         true},
        // A compatible rotate about another axis replaces all three angles, also near the gimbal.
        {"<rotate>1 1 0 90</rotate>", ColumnRotate(1, 1, 0, 90), false},
        {"<rotate>0.6 0 0.8 -75</rotate>", ColumnRotate(0.6, 0, 0.8, -75), false},
        {"<rotate>0 1 0.0000001 90</rotate>", ColumnRotate(0, 1, 0.0000001, 90), false},
        // An incompatible rotate's axis is normalised before the rotation is formed.
        {std::string(cIdentity) + "<rotate>0 0 2 90</rotate>", ColumnRotate(0, 0, 1, 90), true},
        {std::string(cIdentity) + "<translate>0 0 0</translate><scale>1 1 1</scale><rotate>0 0 1 0</rotate>",
         ColumnIdentity(), true},
        {"<translate sid=\"origin\">1 0 0</translate><translate>0 1 0</translate>", ColumnTranslate(1, 1, 0), false},
    };
    for (const StackCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mStack);
        KPqxNode *lNode = ReadNodeStack(lCase.mStack);
        ASSERT_NE(lNode, nullptr);
        // Looser than the default tolerance, since the cases include angles recovered from a
        // matrix, one of them very close to the gimbal position.
        ExpectWorld(lNode, lCase.mWorld, 1e-6);
        EXPECT_EQ(Baked(), lCase.mBaked);
        EXPECT_EQ(lNode->GetInheritType(), 1);
    }

    // The world matrix alone could hide a baked result, so the mapped values are checked as well:
    // angles 10, 20 and 30 as written, and no message at all.
    KPqxNode *lMapped = ReadNodeStack(cTrsStack);
    ExpectVector(T(lMapped), 1, 2, 3);
    ExpectVector(R(lMapped), 10, 20, 30);
    ExpectVector(S(lMapped), 2, 2, 2);
    EXPECT_EQ(Order(lMapped), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});

    KPqxNode *lBakeOrder =
        ReadNodeStack(std::string("<translate>1 0 0</translate><rotate>0 0 1 90</rotate>") + cIdentity);
    // If the elements were multiplied the other way round, the quarter turn would carry the
    // translation to 0 1 0.
    ExpectVector(T(lBakeOrder), 1, 0, 0);
    ExpectVector(R(lBakeOrder), 0, 0, 90);
}

TEST_F(PqxColladaReaderTransforms, MappedElementsReachTheirPivotsAndAngles)
{
    // The sids choose where each element goes. The rotates named rotateY, rotateX and rotateZ
    // deliberately turn about other axes than their names say, and the last scale has a sid that
    // the reader does not know.
    KPqxNode *lNode = ReadNodeStack(
        "<translate sid=\"rotatePivot\">1 0 0</translate><translate sid=\"scalePivot\">0 2 0</translate>"
        "<translate sid=\"rotatePivotTranslation\">0 0 3</translate><translate sid=\"scalePivotTranslation\">4 0 0</translate>"
        "<translate sid=\"rotatePivotInverse\">-1 0 0</translate><rotate sid=\"jointOrientX\">1 0 0 10</rotate>"
        "<rotate sid=\"rotateAxisY\">0 1 0 30</rotate><rotate sid=\"rotateY\">1 0 0 0</rotate>"
        "<rotate sid=\"rotateX\">0 0 1 40</rotate><rotate sid=\"rotateZ\">0 1 0 0</rotate>"
        "<scale sid=\"foo\">3 3 3</scale><skew>45 0 1 0 1 0 0</skew>");
    ASSERT_NE(lNode, nullptr);
    ExpectVector(lNode->GetRotationPivot(ePqxSourcePivot), 1, 0, 0);
    ExpectVector(lNode->GetScalingPivot(ePqxSourcePivot), 0, 2, 0);
    ExpectVector(lNode->GetRotationOffset(ePqxSourcePivot), 0, 0, 3);
    ExpectVector(lNode->GetScalingOffset(ePqxSourcePivot), 4, 0, 0);
    ExpectVector(lNode->GetPreRotation(ePqxSourcePivot), 10, 0, 0);
    // The rotateAxis angle arrives as post-rotation with its sign turned: 30 about Y becomes -30.
    ExpectVector(lNode->GetPostRotation(ePqxSourcePivot), 0, -30, 0);
    // None of the pivot and offset translations, nor the inverse pivot, may end up in the node's
    // own translation.
    ExpectVector(T(lNode), 0, 0, 0);
    // The rotate with sid "rotateX" turns about Z: the document's axes are X, Z, Y.
    ExpectVector(R(lNode), 0, 0, 40);
    // The axes outermost first are X, Z, Y, and the order is named from the one that acts first,
    // which gives YZX.
    EXPECT_EQ(Order(lNode), ePqxEulerYZX);
    // The scale with the unknown sid is left out and not applied under another name.
    ExpectVector(S(lNode), 1, 1, 1);
    // The skew warning comes first, although the skew stands after the scale in the document.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Warning: <skew> is not supported.",
                                                    "Warning: Unknown <scale> element with SID \"foo\""}));
}

TEST_F(PqxColladaReaderTransforms, ThreeRotatesChooseTheRotationOrder)
{
    struct OrderCase
    {
        const char *mAxes;
        int mOrder;
    };
    // The letters give the rotates in document order, outermost first, so the rotation order reads
    // them backwards: "ZYX" is XYZ, which is 0. With only two rotates no order is chosen, and the
    // node keeps 0.
    const OrderCase lCases[] = {{"ZYX", 0}, {"YZX", 1}, {"XZY", 2}, {"ZXY", 3}, {"YXZ", 4}, {"XYZ", 5}, {"ZY", 0}};
    for (const OrderCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mAxes);
        std::string lStack;
        // Builds one rotate for each letter, with sid and axis in agreement, so the order of the
        // elements is all that differs between the cases.
        for (const char *lAxis = lCase.mAxes; *lAxis; ++lAxis) {
            const char *lVector = *lAxis == 'X' ? "1 0 0" : *lAxis == 'Y' ? "0 1 0" : "0 0 1";
            lStack += std::string("<rotate sid=\"rotate") + *lAxis + "\">" + lVector + " 5</rotate>";
        }
        EXPECT_EQ(Order(ReadNodeStack(lStack)), lCase.mOrder);
    }
}

TEST_F(PqxColladaReaderTransforms, AnUnknownElementStopsTheTransformAndZeroAxesAreSkipped)
{
    // The unknown element stands last, after four valid ones. Their values must be dropped too, so
    // the reader must not apply a stack piece by piece before it knows all of it. By the table of
    // the test above, Y, X, Z would otherwise give order 4.
    KPqxNode *lNode =
        ReadNodeStack("<rotate sid=\"rotateY\">0 1 0 5</rotate><rotate sid=\"rotateX\">1 0 0 5</rotate>"
                      "<rotate sid=\"rotateZ\">0 0 1 5</rotate><translate>1 2 3</translate><asset/>");
    ASSERT_NE(lNode, nullptr);
    ExpectVector(T(lNode), 0, 0, 0);
    ExpectVector(R(lNode), 0, 0, 0);
    EXPECT_EQ(Order(lNode), 0) << "the order of Y, X, Z is not set";
    // The error is reported twice, once with a newline at the end and once without, and the
    // comparison needs both.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ERROR: Structure asset unknown\n", "ERROR: Structure asset unknown"}));

    // The identity matrix sends this stack down the baking path, and the stack with only the
    // rotate, further down, is mapped. Both paths have to skip a zero axis, which cannot be
    // normalised.
    lNode = ReadNodeStack(std::string(cIdentity) + "<rotate>0 0 0 90</rotate><translate>1 0 0</translate>");
    // Only the rotate is skipped: the translation after it still counts.
    ExpectWorld(lNode, ColumnTranslate(1, 0, 0));
    EXPECT_TRUE(HasMessage("Warning: <rotate> with a zero axis is skipped."));
    lNode = ReadNodeStack("<rotate>0 0 0 90</rotate>");
    ExpectVector(R(lNode), 0, 0, 0);
    EXPECT_TRUE(HasMessage("Warning: <rotate> with a zero axis is skipped."));
}

TEST_F(PqxColladaReaderTransforms, AnOriginOffsetMovesEveryTranslationKey)
{
    // The curves are made by hand on two animation stacks, because the offset has to reach a
    // node's translation in every stack and not just in one.
    KPqxNode *lNode = KPqxNode::Create(mScene, "moved");
    mScene->GetRootNode()->AddChild(lNode);
    std::vector<KPqxAnimCurve *> lCurves;
    for (const char *lStackName : {"one", "two"}) {
        ASSERT_TRUE(mScene->CreateAnimStack(lStackName));
        KPqxAnimStack *lStack = static_cast<KPqxAnimStack *>(
            mScene->RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, lStackName, 0));
        ASSERT_NE(lStack, nullptr);
        KPqxAnimLayer *lLayer = KPqxCast<KPqxAnimLayer>(lStack->GetMember(0));
        ASSERT_NE(lLayer, nullptr);
        // The last argument asks for the curve to be made. The lookup at the end of this test
        // leaves it out, so it only searches.
        KPqxAnimCurve *lCurve = lNode->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true);
        ASSERT_NE(lCurve, nullptr);
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(0)), 0.0f);
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(46186158000)), 5.0f);
        lCurves.push_back(lCurve);
    }
    // X moves by 1, which takes the keys 0 and 5 to 1 and 6. The Y offset is not zero either,
    // though no Y curve exists, which sets up the final check.
    DaeOffsetTranslationCurves(lNode, KPqxVector4(1.0, 0.1, 0.0));
    for (KPqxAnimCurve *lCurve : lCurves) {
        ASSERT_EQ(lCurve->GetKeyCount(), 2);
        EXPECT_EQ(lCurve->GetKeyValue(0), 1.0f);
        EXPECT_EQ(lCurve->GetKeyValue(1), 6.0f);
    }
    KPqxAnimStack *lFirst = static_cast<KPqxAnimStack *>(mScene->RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, "one", 0));
    EXPECT_EQ(lNode->LclTranslation.GetCurve(KPqxCast<KPqxAnimLayer>(lFirst->GetMember(0)), "Lcl Translation", "Y"), nullptr)
        << "a missing curve is not made";
}

} // namespace pqx_collada_reader_transforms_test
