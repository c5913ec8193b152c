// Binding operators: each built-in function over arguments bound to properties of an object, to
// constants of the implementation and to other operators, the reverse evaluations, and what
// every path hands out.
#include "geometry/KPqxBindings.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxOperatorFunctions.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxSceneObjects.h"
#include "system/KPqxSymbol.h"

#include "BindingObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_binding_operator_test {

// Fixture shared by all tests here: an object whose properties serve as arguments, and an
// implementation whose constants and operators serve as the other argument sources. Operators are
// evaluated against mThing, so a test changes their input by setting its properties.
class PqxBindingOperator : public BindingObjects
{
protected:
    // The base class is constructed first, so mManager already exists when the implementation is
    // created from it.
    PqxBindingOperator()
        : mImplementation(KPqxImplementation::Create(mManager, "implementation"))
        , mThing(MakeBound())
    {
        SetValue(mThing, "Float", ePqxFloat, 3.0f);
        SetValue(mThing, "Number", ePqxDouble, 2.0);
        SetValue(mThing, "Group|Inner", ePqxFloat, 4.0f);
        SetValue(mThing, "Text", ePqxString, KString("1.5"));
        Constant("two", 2.0f);
        // A constant nested in a compound, which entries address by path as "group|half".
        const KPqxProperty lGroup = KPqxProperty::Create(mImplementation->GetConstants(), DTCompound, "group");
        SetConstantValue(KPqxProperty::Create(lGroup, DTFloat, "half"), 0.5f);
        // The operator "three" passes on Float, so it yields 3 only while Float is 3. A test that
        // sets Float changes this operator's result too.
        BindProperty(Operator("three", "AssignOp"), "X", "Float");
    }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. Loops below reuse
    // one target name, so work through the returned pointer rather than looking an operator up by
    // name.
    KPqxBindingOperator *Operator(const char *pTarget, const char *pFunction)
    {
        KPqxBindingOperator *lOperator = mImplementation->AddNewBindingOperator(pTarget, pFunction);
        EXPECT_NE(lOperator, nullptr);
        return lOperator;
    }
    // The value is passed as a bare address together with the property's own type, so T must be
    // the C++ type behind that data type, such as float for DTFloat. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    template <typename T>
    static void SetConstantValue(KPqxProperty pProperty, const T &pValue)
    {
        ASSERT_TRUE(pProperty.IsValid());
        ASSERT_TRUE(pProperty.Set(&pValue, pProperty.GetPropertyDataType().GetType(), false));
    }
    void Constant(const char *pName, float pValue)
    {
        SetConstantValue(KPqxProperty::Create(mImplementation->GetConstants(), DTFloat, pName), pValue);
    }
    /// Evaluates into the holder; a failure must hand nothing out.
    static bool Run(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, HandedValue &pValue)
    {
        // Cleared first, so the null check below speaks of this call and not of a value left by an
        // earlier one.
        pValue.Reset();
        const bool lResult = pOperator->Evaluate(pObject, &pValue.mType, &pValue.mValue);
        if (!lResult) {
            EXPECT_EQ(pValue.mValue, nullptr) << "a failure hands nothing out";
        }
        return lResult;
    }
    // For results that must be a Float. If nothing was handed out it returns NaN, which equals no
    // expected value, so the caller's comparison fails too instead of a null pointer being read.
    float RunFloat(const KPqxBindingOperator *pOperator)
    {
        HandedValue lValue;
        EXPECT_TRUE(Run(pOperator, mThing, lValue));
        EXPECT_EQ(lValue.mType, ePqxFloat);
        return lValue.mValue ? lValue.As<float>() : std::numeric_limits<float>::quiet_NaN();
    }
    // pIn carries no type: the caller must point it at the kind of value the function reads in
    // reverse. With pSetObj the result is also written to the bound property of pTarget. pIndex
    // matters to MultiplyDistOp, where 0 reads a distance and 1 a float in metres.
    static bool Reverse(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                        HandedValue &pValue, bool pSetObj = false, int pIndex = 0)
    {
        pValue.Reset();
        // The outputs stand here as value then type, the opposite order to Evaluate.
        const bool lResult = pOperator->ReverseEvaluate(pTarget, pIn, &pValue.mValue, &pValue.mType, pSetObj, pIndex);
        if (!lResult) {
            EXPECT_EQ(pValue.mValue, nullptr) << "a failure hands nothing out";
        }
        return lResult;
    }

    // Plain pointers that the fixture does not delete. They must not be used once the manager has
    // been destroyed, as the last test does.
    KPqxImplementation *mImplementation;
    BoundThing *mThing;
};

TEST_F(PqxBindingOperator, FloatFunctionsTakePropertiesConstantsAndOperators)
{
    struct Argument
    {
        char mKind; // 'p' property, 'c' constant, 'o' operator, 0 none
        const char *mSource;
    };
    struct Case
    {
        const char *mFunction;
        Argument mX;
        Argument mY;
        float mExpected;
    };
    // With the fixture's values: 3 + 2 = 5; 3 - 2 = 1, with the Double narrowed to a float; 4 *
    // 0.5 = 2; 1 / 2 = 0.5. PowerOp is expected as exp(log(3) * 2), close to 9.
    const Case lCases[] = {
        {"AddOp", {'p', "Float"}, {'c', "two"}, 5.0f},
        {"SubstractOp", {'o', "three"}, {'p', "Number"}, 1.0f},
        {"MultiplyOp", {'p', "Group|Inner"}, {'c', "group|half"}, 2.0f},
        {"OneOverXOp", {'c', "two"}, {0, nullptr}, 0.5f},
        {"PowerOp", {'p', "Float"}, {'c', "two"}, std::exp(std::log(3.0f) * 2.0f)},
        {"DegreeToRadian", {'o', "three"}, {0, nullptr}, 3.0f * 0.017453292f},
        {"MultiplyDistOp", {'p', "Distance"}, {'p', "Float"}, 3.0f * 2.5f},
    };
    // Only the MultiplyDistOp row uses this: 250 cm count as 2.5 metres, times 3 gives 7.5.
    SetValue(mThing, "Distance", ePqxDistance, KPqxDistance(250.0f, "cm"));
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mFunction);
        KPqxBindingOperator *lOperator = Operator("result", lCase.mFunction);
        // A kind of 0 binds nothing, so functions of one argument run with no Y entry at all.
        for (const auto &[lName, lArgument] : {std::pair{"X", lCase.mX}, std::pair{"Y", lCase.mY}}) {
            if (lArgument.mKind == 'p')
                BindProperty(lOperator, lName, lArgument.mSource);
            else if (lArgument.mKind == 'c')
                BindConstant(lOperator, lName, lArgument.mSource);
            else if (lArgument.mKind == 'o')
                BindOperator(lOperator, lName, lArgument.mSource);
        }
        EXPECT_FLOAT_EQ(RunFloat(lOperator), lCase.mExpected);
    }
}

TEST_F(PqxBindingOperator, ArgumentsThatCannotBeReadOrConvertedFail)
{
    HandedValue lValue;
    struct Case
    {
        const char *mWhat;
        const char *mSourceType;
        const char *mSource;
    };
    // Text holds "1.5", which looks like a number and still gives no float. The last row names an
    // existing property, so only its entry type can make it fail.
    const Case lCases[] = {
        {"a missing property", KPqxPropertyEntryView::cEntryType, "Missing"},
        {"a text (no float from text)", KPqxPropertyEntryView::cEntryType, "Text"},
        {"a reference", KPqxPropertyEntryView::cEntryType, "Reference"},
        {"a compound", KPqxPropertyEntryView::cEntryType, "Group"},
        {"a missing constant", KPqxConstantEntryView::cEntryType, "none"},
        {"a missing operator", KPqxOperatorEntryView::cEntryType, "none"},
        {"an untyped source", "PqxUnknownEntry", "Float"},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KPqxBindingOperator *lOperator = Operator("failing", "AddOp");
        Bind(lOperator, "X", lCase.mSourceType, lCase.mSource);
        // Y can be read in every row, so a failure can come only from X.
        BindProperty(lOperator, "Y", "Float");
        EXPECT_FALSE(Run(lOperator, mThing, lValue));
    }
    // Without an implementation neither constants nor operators can be read; properties can.
    KPqxBindingOperator *lLoose = KPqxBindingOperator::Create(mManager, "loose");
    // This operator is created directly from the manager and not through the implementation, so
    // its function name has to be set by hand.
    lLoose->FunctionName.Set(KString("AssignOp"));
    BindConstant(lLoose, "X", "two");
    EXPECT_FALSE(Run(lLoose, mThing, lValue));
    // Both the type and the source have to change: "two" names a constant, not a property.
    lLoose->GetEntry(0).SetEntryType(KPqxPropertyEntryView::cEntryType, true);
    lLoose->GetEntry(0).SetSource("Float");
    EXPECT_TRUE(Run(lLoose, mThing, lValue));
    EXPECT_FALSE(lLoose->Evaluate(nullptr, &lValue.mType, &lValue.mValue));
}

TEST_F(PqxBindingOperator, FunctionNamesThatNameNoFunctionFail)
{
    // "addop" differs from the real AddOp only in case, so the lookup must be case-sensitive.
    for (const char *lName : {"", "addop", "NoSuchOp"}) {
        SCOPED_TRACE(lName);
        KPqxBindingOperator *lOperator = Operator("unknown", lName);
        BindProperty(lOperator, "X", "Float");
        HandedValue lValue;
        EXPECT_FALSE(Run(lOperator, mThing, lValue));
        const float lIn = 1.0f;
        // The reverse path needs the function as well and must fail in the same way.
        EXPECT_FALSE(Reverse(lOperator, mThing, &lIn, lValue, true));
        // The name is looked up again on every call until it names a function.
        lOperator->FunctionName.Set(KString("AssignOp"));
        EXPECT_TRUE(Run(lOperator, mThing, lValue));
    }
    int lCount = 0;
    // The list ends with a null pointer. Finding the same creator again by its name also proves
    // that no two built-in functions share a name, since one would then hide the other.
    for (const KPqxOperatorFunctionCreator *const *c = KPqxBuiltInOperatorFunctions(); *c; ++c, ++lCount)
        EXPECT_EQ(KPqxOperatorFunctionRegistry::FindCreator((*c)->GetFunctionName()), *c);
    // This number has to change whenever a built-in function is added or removed.
    EXPECT_EQ(lCount, 18);
}

TEST_F(PqxBindingOperator, AssignKeepsTheTypeAndSelectionsTakeTheChosenArgument)
{
    HandedValue lValue;
    SetValue(mThing, "Integer", ePqxInt, 42);
    KPqxBindingOperator *lAssign = Operator("assign", "AssignOp");
    BindProperty(lAssign, "X", "Integer");
    ASSERT_TRUE(Run(lAssign, mThing, lValue));
    EXPECT_EQ(lValue.mType, ePqxInt);
    EXPECT_EQ(lValue.As<int>(), 42);
    // Entries are numbered in the order they were bound, so entry 0 is X. The same operator now
    // hands out a string: the type follows the source on each evaluation and is not kept from the
    // previous one.
    lAssign->GetEntry(0).SetSource("Text");
    ASSERT_TRUE(Run(lAssign, mThing, lValue));
    EXPECT_EQ(lValue.mType, ePqxString);
    EXPECT_EQ(lValue.As<KString>(), KString("1.5"));

    // The predicate as a Float: 0 is false, NaN counts as true.
    KPqxBindingOperator *lConditional = Operator("conditional", "ConditionalOperator");
    BindProperty(lConditional, "predicate", "Float");
    BindProperty(lConditional, "ifTrue", "Integer");
    BindProperty(lConditional, "ifFalse", "Text");
    for (const auto &[lPredicate, lTrue] : {std::pair{0.0f, false}, std::pair{std::nanf(""), true},
                                            std::pair{-2.0f, true}}) {
        SetValue(mThing, "Float", ePqxFloat, lPredicate);
        ASSERT_TRUE(Run(lConditional, mThing, lValue));
        // The two branches have different types, Integer and Text, so the type alone shows which
        // argument was taken.
        EXPECT_EQ(lValue.mType, lTrue ? ePqxInt : ePqxString) << lPredicate;
    }
    // A predicate that cannot be read fails the operator; it does not count as false.
    lConditional->GetEntry(0).SetSource("Missing");
    EXPECT_FALSE(Run(lConditional, mThing, lValue));

    KPqxBindingOperator *lSwitch = Operator("switch", "SwitchOperator");
    BindProperty(lSwitch, "switch", "Integer");
    BindProperty(lSwitch, "case_0", "Float");
    BindProperty(lSwitch, "case_1", "Text");
    // A case that is bound but cannot be read, to show that it falls back to the default like a
    // case that does not exist.
    BindProperty(lSwitch, "case_2", "Missing");
    BindConstant(lSwitch, "default", "two");
    // 1 takes Text and 0 takes Float. 2 reaches the unreadable case and 9 has no case, so both
    // give the default.
    const struct
    {
        int mSwitch;
        EPqxType mType;
    } lCases[] = {{1, ePqxString}, {0, ePqxFloat}, {2, ePqxFloat}, {9, ePqxFloat}};
    for (const auto &lCase : lCases) {
        SetValue(mThing, "Integer", ePqxInt, lCase.mSwitch);
        ASSERT_TRUE(Run(lSwitch, mThing, lValue)) << lCase.mSwitch;
        EXPECT_EQ(lValue.mType, lCase.mType) << lCase.mSwitch;
        // Case 0 and the default are both floats, so the value has to tell them apart. Float was
        // left at -2 by the loop above, so 2 can only come from the constant.
        if (lCase.mSwitch >= 2) {
            EXPECT_EQ(lValue.As<float>(), 2.0f) << "the default";
        }
    }
    lSwitch->GetEntry(0).SetSource("Missing");
    EXPECT_FALSE(Run(lSwitch, mThing, lValue)) << "no switch, no default taken";
}

TEST_F(PqxBindingOperator, MatricesVectorsAndDistances)
{
    HandedValue lValue;
    SetValue(mThing, "Vector", ePqxDouble3, pqxDouble3{{1, 2, 3}});
    // The fourth component must not matter: the expected matrix below is built with 1 in its
    // place.
    SetValue(mThing, "Vector4", ePqxDouble4, pqxDouble4{{10, 20, 30, 99}});
    KPqxBindingOperator *lTRS = Operator("trs", "TRSToMatrix");
    BindProperty(lTRS, "T", "Vector");
    BindProperty(lTRS, "R", "Vector4");
    // A single float serves as a scaling along all three axes, hence (2, 2, 2) in the expected
    // matrix.
    BindConstant(lTRS, "S", "two");
    ASSERT_TRUE(Run(lTRS, mThing, lValue));
    ASSERT_EQ(lValue.mType, ePqxDouble44);
    const KPqxAffineMatrix lExpected = KPqxAffineMatrix::KPqxAffineMatrixTRS(
        KPqxVector4(1, 2, 3, 1), KPqxVector4(10, 20, 30, 1), KPqxVector4(2, 2, 2, 1));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(lValue.As<pqxDouble44>()[r][c], lExpected[r][c]) << r << c;
    // A rotation that does not convert counts as none; a missing scaling fails.
    lTRS->GetEntry(1).SetSource("Text");
    ASSERT_TRUE(Run(lTRS, mThing, lValue));
    const KPqxAffineMatrix lUnrotated = KPqxAffineMatrix::KPqxAffineMatrixTRS(
        KPqxVector4(1, 2, 3, 1), KPqxVector4(0, 0, 0, 1), KPqxVector4(2, 2, 2, 1));
    // Without rotation this element is the plain scale 2; the rotation used before would have made
    // it smaller.
    EXPECT_EQ(lValue.As<pqxDouble44>()[0][0], lUnrotated[0][0]);
    lTRS->GetEntry(2).SetSource("none");
    EXPECT_FALSE(Run(lTRS, mThing, lValue));

    KPqxBindingOperator *lRadians = Operator("radians", "VectorDegreeToVectorRadian");
    BindProperty(lRadians, "X", "Vector");
    ASSERT_TRUE(Run(lRadians, mThing, lValue));
    EXPECT_EQ(lValue.mType, ePqxDouble3);
    // Compared exactly, so the conversion has to be done in double; a float factor would already
    // differ.
    EXPECT_EQ(lValue.As<pqxDouble3>()[2], 3 * 0.017453292519943295);
    const pqxDouble3 lIn{{M_PI, 0, -M_PI / 2}};
    // The vector is converted to (180, 0, -90) degrees and replaces the (1, 2, 3) in the property.
    ASSERT_TRUE(Reverse(lRadians, mThing, &lIn, lValue, true));
    EXPECT_EQ(lValue.As<pqxDouble3>()[0], M_PI * 57.29577951308232);
    EXPECT_DOUBLE_EQ(mThing->FindProperty("Vector").Get<pqxDouble3>(ePqxDouble3)[2], -90.0) << "written back";

    // 254 centimetres count as 100 inches where a float is needed.
    SetValue(mThing, "Distance", ePqxDistance, KPqxDistance(254.0f, "cm"));
    // Zero, so the sum is just the converted distance.
    SetValue(mThing, "Float", ePqxFloat, 0.0f);
    KPqxBindingOperator *lAdd = Operator("add", "AddOp");
    BindProperty(lAdd, "X", "Distance");
    BindProperty(lAdd, "Y", "Float");
    EXPECT_FLOAT_EQ(RunFloat(lAdd), 100.0f);

    SetValue(mThing, "Distance", ePqxDistance, KPqxDistance(250.0f, "cm"));
    SetValue(mThing, "Float", ePqxFloat, 2.0f);
    KPqxBindingOperator *lMetres = Operator("metres", "MultiplyDistOp");
    BindProperty(lMetres, "X", "Distance");
    BindProperty(lMetres, "Y", "Float");
    // 250 cm are 2.5 metres, times 2 gives 5. MultiplyDistOp works in metres, whereas the AddOp
    // above saw its distance in inches.
    EXPECT_FLOAT_EQ(RunFloat(lMetres), 5.0f);
    // Unlike AddOp, which accepts either, this function does not take a plain float as X.
    lMetres->GetEntry(0).SetSource("Float");
    EXPECT_FALSE(Run(lMetres, mThing, lValue)) << "X must be a distance";
    lMetres->GetEntry(0).SetSource("Distance");

    // In reverse: a distance comes back as it is, a length in metres in X's unit.
    SetValue(mThing, "Distance", ePqxDistance, KPqxDistance(1.0f, "mm"));
    const float lLength = 0.25f;
    // Index 1 makes the input a float in metres. X is kept in mm, so 0.25 m becomes 250, and the
    // property keeps its unit.
    ASSERT_TRUE(Reverse(lMetres, mThing, &lLength, lValue, true, 1));
    EXPECT_EQ(lValue.mType, ePqxFloat);
    EXPECT_FLOAT_EQ(lValue.As<float>(), 250.0f);
    const KPqxDistance lWritten = mThing->FindProperty("Distance").Get<KPqxDistance>(ePqxDistance);
    EXPECT_FLOAT_EQ(lWritten.GetValue(), 250.0f);
    EXPECT_EQ(lWritten.GetUnit(), KPqxSystemUnit::mm);
    // The reverse also sets Y to 1, replacing the 2 from before, so a forward run gives the input
    // back: 250 mm is 0.25 m, times 1 is 0.25.
    EXPECT_EQ(mThing->FindProperty("Float").Get<float>(ePqxFloat), 1.0f);
    const KPqxDistance lInches(3.0f, "in");
    // Index 0 makes the input a KPqxDistance, which comes back with its inches unconverted.
    // Nothing is written, so Y stays as it is.
    ASSERT_TRUE(Reverse(lMetres, mThing, &lInches, lValue, false, 0));
    EXPECT_EQ(lValue.mType, ePqxDistance);
    EXPECT_EQ(lValue.As<KPqxDistance>(), lInches);
    EXPECT_FALSE(Reverse(lMetres, mThing, &lInches, lValue, false, 2));
    // Y now counts as a constant. Writing needs Y as a property to set to 1, so the reverse fails
    // with pSetObj and still succeeds without it.
    lMetres->GetEntry(1).SetEntryType(KPqxConstantEntryView::cEntryType, true);
    EXPECT_FALSE(Reverse(lMetres, mThing, &lInches, lValue, true, 0)) << "Y is no property to write";
    EXPECT_TRUE(Reverse(lMetres, mThing, &lInches, lValue, false, 0));
}

TEST_F(PqxBindingOperator, AnglesAndSphericalCoordinates)
{
    HandedValue lValue;
    SetValue(mThing, "Float", ePqxFloat, 180.0f);
    KPqxBindingOperator *lRadian = Operator("radian", "DegreeToRadian");
    BindProperty(lRadian, "X", "Float");
    ASSERT_TRUE(Run(lRadian, mThing, lValue));
    // Exact in both directions: 180 gives the float nearest to pi, and that float gives 180 again.
    EXPECT_EQ(lValue.As<float>(), 3.1415927f);
    const float lPi = 3.1415927f;
    ASSERT_TRUE(Reverse(lRadian, mThing, &lPi, lValue, true));
    EXPECT_EQ(lValue.As<float>(), 180.0f);

    KPqxBindingOperator *lSpherical = Operator("spherical", "SphericalToCartesian");
    Constant("rho", 1.0f);
    Constant("theta", 0.0f);
    Constant("phi", 0.0f);
    BindConstant(lSpherical, "rho", "rho");
    BindConstant(lSpherical, "theta", "theta");
    BindConstant(lSpherical, "phi", "phi");
    BindProperty(lSpherical, "YUp", "Bool");
    // With phi 0 the point lies on the up axis at distance rho, whatever theta is. Under Y-up the
    // formula gives z as -0, which still compares equal to 0.
    for (const auto &[lYUp, lExpected] : {std::pair{true, pqxDouble3{{0, 1, 0}}}, std::pair{false, pqxDouble3{{0, 0, 1}}}}) {
        SetValue(mThing, "Bool", ePqxBool, lYUp);
        ASSERT_TRUE(Run(lSpherical, mThing, lValue));
        ASSERT_EQ(lValue.mType, ePqxDouble3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lValue.As<pqxDouble3>()[i], lExpected[i]) << lYUp << i;
    }
    // The fixed seed repeats the same angles on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 lRandom(17);
    std::uniform_real_distribution<float> lAngle(-3.0f, 3.0f);
    for (int n = 0; n < 20; ++n) {
        const float lRho = 2.5f;
        const float lTheta = lAngle(lRandom);
        const float lPhi = lAngle(lRandom);
        // The entries stay bound and only the constants change: each evaluation reads them afresh.
        SetConstantValue(mImplementation->GetConstants().Find("rho"), lRho);
        SetConstantValue(mImplementation->GetConstants().Find("theta"), lTheta);
        SetConstantValue(mImplementation->GetConstants().Find("phi"), lPhi);
        SetValue(mThing, "Bool", ePqxBool, true);
        ASSERT_TRUE(Run(lSpherical, mThing, lValue));
        // The expected values are computed in float and only then widened, and they are compared
        // exactly. Computing in double, or multiplying in another order, could change the last
        // bits and fail here.
        EXPECT_EQ(lValue.As<pqxDouble3>()[0], double(lRho * std::sin(lPhi) * std::cos(lTheta)));
        EXPECT_EQ(lValue.As<pqxDouble3>()[1], double(lRho * std::cos(lPhi)));
        EXPECT_EQ(lValue.As<pqxDouble3>()[2], double(-lRho * std::sin(lPhi) * std::sin(lTheta)));
        SetValue(mThing, "Bool", ePqxBool, false);
        ASSERT_TRUE(Run(lSpherical, mThing, lValue));
        // Z-up and Y-up differ by a quarter turn about x: the Y-up y is the Z-up z, and the Y-up z
        // is the negated Z-up y. x is the same in both.
        EXPECT_EQ(lValue.As<pqxDouble3>()[1], double(lRho * std::sin(lPhi) * std::sin(lTheta)));
        EXPECT_EQ(lValue.As<pqxDouble3>()[2], double(lRho * std::cos(lPhi)));
    }
    // The reverse measures theta from y and phi from the x-y plane, as stored files expect.
    const pqxDouble3 lPoint{{3, 4, 12}};
    ASSERT_TRUE(Reverse(lSpherical, mThing, &lPoint, lValue));
    EXPECT_EQ(lValue.As<pqxDouble3>()[0], 13.0);
    EXPECT_EQ(lValue.As<pqxDouble3>()[1], std::atan2(3.0, 4.0));
    EXPECT_EQ(lValue.As<pqxDouble3>()[2], std::atan2(12.0, 5.0));
    // Entry 3 is YUp. There is no default orientation: without it the function fails.
    lSpherical->GetEntry(3).SetSource("Missing");
    EXPECT_FALSE(Run(lSpherical, mThing, lValue));
}

TEST_F(PqxBindingOperator, SceneOrientationSymbolsSpotsAndNodes)
{
    HandedValue lValue;
    KPqxBindingOperator *lYUp = Operator("yup", "IsSceneYUp");
    // IsSceneYUp has no arguments and takes its answer from the scene of the evaluated object, and
    // mThing is in none.
    EXPECT_FALSE(Run(lYUp, mThing, lValue)) << "no scene";
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    BoundThing *lInScene = static_cast<BoundThing *>(mManager->CreateObject(BoundThing::ClassId, "in scene", lScene));
    // Only axis 2 counts as not Y-up; axis 0 gives true just like axis 1.
    for (const auto &[lAxis, lExpected] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}}) {
        lScene->GetGlobalSettings()->UpAxis.Set(lAxis);
        ASSERT_TRUE(Run(lYUp, lInScene, lValue));
        EXPECT_EQ(lValue.mType, ePqxBool);
        EXPECT_EQ(lValue.As<bool>(), lExpected) << lAxis;
    }

    KPqxBindingOperator *lSymbol = Operator("symbol", "SymbolIDOp");
    BindProperty(lSymbol, "StringEntry", "Text");
    SetValue(mThing, "Text", ePqxString, KString("map one"));
    ASSERT_TRUE(Run(lSymbol, mThing, lValue));
    EXPECT_EQ(lValue.mType, ePqxInt);
    // The id depends on the realm as well as on the name, so the same text in another realm gives
    // a different one.
    EXPECT_EQ(lValue.As<int>(), KPqxSymbol("map one", "UVMapName").GetId());
    EXPECT_NE(lValue.As<int>(), KPqxSymbol("map one", "other realm").GetId());
    const int lChannel = 3;
    // In reverse the channel number becomes the name "UVChannel_3", and the value handed out is
    // the id of that name.
    ASSERT_TRUE(Reverse(lSymbol, mThing, &lChannel, lValue, true));
    const int lId = KPqxSymbol("UVChannel_3", "UVMapName").GetId();
    EXPECT_EQ(lValue.As<int>(), lId);
    // The text written to the property ends in the symbol's id, not in the channel number that was
    // passed in.
    KString lWritten("UVChannel_");
    lWritten += lId;
    EXPECT_EQ(mThing->FindProperty("Text").Get<KString>(ePqxString), lWritten);

    KPqxBindingOperator *lSpot = Operator("spot", "SpotDistributionChooser");
    BindProperty(lSpot, "X", "Integer");
    // Only 1 is changed, to 4; 2 and 4 pass through.
    for (const auto &[lIn, lOut] : {std::pair{1, 4}, std::pair{2, 2}, std::pair{4, 4}}) {
        SetValue(mThing, "Integer", ePqxInt, lIn);
        ASSERT_TRUE(Run(lSpot, mThing, lValue));
        EXPECT_EQ(lValue.As<int>(), lOut) << lIn;
    }

    KPqxNode *lNode = KPqxNode::Create(lScene, "lamp");
    lScene->GetRootNode()->AddChild(lNode);
    lNode->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    // The node is reached as the source object connected to Link, not as a value stored in the
    // property.
    ASSERT_TRUE(lInScene->FindProperty("Link").ConnectSrcObject(lNode));
    for (const char *lFunction : {"NodePosition", "NodeDirection"}) {
        KPqxBindingOperator *lPosition = Operator("node", lFunction);
        // For both functions the argument has the same name as the function itself.
        BindProperty(lPosition, lFunction, "Link");
        ASSERT_TRUE(Run(lPosition, lInScene, lValue)) << lFunction;
        EXPECT_EQ(lValue.mType, ePqxDouble4);
        // Both functions hand out the node's position, with 0 as the fourth component.
        EXPECT_EQ(lValue.As<pqxDouble4>(), (pqxDouble4{{1, 2, 3, 0}})) << lFunction;
        EXPECT_FALSE(Run(lPosition, mThing, lValue)) << "no node behind the property";
        const float lIn = 0.0f;
        EXPECT_FALSE(Reverse(lPosition, lInScene, &lIn, lValue, true));
    }
}

TEST_F(PqxBindingOperator, ReverseSelectionsFindTheCaseAndWriteTheSwitch)
{
    HandedValue lValue;
    Constant("three", 3.0f);
    Constant("seven", 7.0f);
    KPqxBindingOperator *lSwitch = Operator("switch", "SwitchOperator");
    BindProperty(lSwitch, "switch", "Integer");
    BindProperty(lSwitch, "case_0", "Float");
    BindConstant(lSwitch, "case_1", "three");
    BindConstant(lSwitch, "case_2", "seven");
    // Float, bound to case_0, equals the first input, yet the answer for 7 has to be case 2.
    SetValue(mThing, "Float", ePqxFloat, 7.0f);
    // 7 matches the constant of case_2 and 3 that of case_1. 5 matches none, which yields 0 as a
    // success, not a failure.
    for (const auto &[lIn, lCase] : {std::pair{7.0f, 2}, std::pair{3.0f, 1}, std::pair{5.0f, 0}}) {
        ASSERT_TRUE(Reverse(lSwitch, mThing, &lIn, lValue, true)) << lIn;
        EXPECT_EQ(lValue.mType, ePqxInt);
        EXPECT_EQ(lValue.As<int>(), lCase) << "case_0 itself is never compared";
        EXPECT_EQ(mThing->FindProperty("Integer").Get<int>(ePqxInt), lCase);
    }
    // Entry 1 is case_0. case_2 still holds 7, so the 0 is due only to case_0 no longer having the
    // type of the input.
    lSwitch->GetEntry(1).SetSource("Text");
    const float lSeven = 7.0f;
    ASSERT_TRUE(Reverse(lSwitch, mThing, &lSeven, lValue));
    EXPECT_EQ(lValue.As<int>(), 0) << "case_0 of another type matches nothing";
    lSwitch->GetEntry(1).SetEntryType(KPqxConstantEntryView::cEntryType, true);
    EXPECT_FALSE(Reverse(lSwitch, mThing, &lSeven, lValue)) << "case_0 is bound to no property";

    KPqxBindingOperator *lConditional = Operator("conditional", "ConditionalOperator");
    BindProperty(lConditional, "predicate", "Integer");
    const int lOne = 1;
    // The loop above left Integer at 0, so the 1 read below shows that the predicate was really
    // written.
    ASSERT_TRUE(Reverse(lConditional, mThing, &lOne, lValue, true));
    EXPECT_EQ(lValue.As<int>(), 1);
    EXPECT_EQ(mThing->FindProperty("Integer").Get<int>(ePqxInt), 1);

    KPqxBindingOperator *lOneOver = Operator("inverse", "OneOverXOp");
    BindConstant(lOneOver, "X", "two");
    const float lQuarter = 0.25f;
    // 1 / 0.25 = 4. Without pSetObj the result is only handed out, so X need not be a property.
    EXPECT_TRUE(Reverse(lOneOver, mThing, &lQuarter, lValue, false));
    EXPECT_EQ(lValue.As<float>(), 4.0f);
    EXPECT_FALSE(Reverse(lOneOver, mThing, &lQuarter, lValue, true)) << "a constant is never written";
    // An entry bound to a constant has no property to give, and the output stays invalid.
    KPqxProperty lUnchanged;
    EXPECT_FALSE(lOneOver->GetEntryProperty(mThing, "X", lUnchanged));
    EXPECT_FALSE(lUnchanged.IsValid());

    // These functions have no reverse. X is bound to a writable property, so the failure cannot
    // come from a missing place to write to.
    for (const char *lFunction : {"AssignOp", "TRSToMatrix", "AddOp", "SubstractOp", "MultiplyOp", "PowerOp",
                                  "IsSceneYUp", "SpotDistributionChooser"}) {
        KPqxBindingOperator *lOperator = Operator("forward only", lFunction);
        BindProperty(lOperator, "X", "Float");
        EXPECT_FALSE(Reverse(lOperator, mThing, &lQuarter, lValue, true)) << lFunction;
    }
    EXPECT_FALSE(lOneOver->ReverseEvaluate(mThing, nullptr, &lValue.mValue, &lValue.mType, false, 0));
}

// Covers a cycle of two operators, entered from either end, and an operator that is its own
// argument.
TEST_F(PqxBindingOperator, OperatorsBoundInACycleFailInsteadOfRecursing)
{
    HandedValue lValue;
    KPqxBindingOperator *lFirst = Operator("first", "AssignOp");
    KPqxBindingOperator *lSecond = Operator("second", "AddOp");
    BindOperator(lFirst, "X", "second");
    BindOperator(lSecond, "X", "first");
    BindProperty(lSecond, "Y", "Float");
    EXPECT_FALSE(Run(lFirst, mThing, lValue));
    EXPECT_FALSE(Run(lSecond, mThing, lValue));
    KPqxBindingOperator *lSelf = Operator("self", "ConditionalOperator");
    BindOperator(lSelf, "predicate", "self");
    EXPECT_FALSE(Run(lSelf, mThing, lValue));
    // The flag lasts only for the evaluation: the chain works once the cycle is cut.
    lSecond->GetEntry(0).SetEntryType(KPqxPropertyEntryView::cEntryType, true);
    // second now adds Float to itself, 3 + 3, and first passes the 6 on.
    lSecond->GetEntry(0).SetSource("Float");
    ASSERT_TRUE(Run(lFirst, mThing, lValue));
    EXPECT_EQ(lValue.As<float>(), 6.0f);
}

// Runs every built-in function forward and in reverse, whether it succeeds or not, and then checks
// that nothing is still alive. The results of Run and Reverse are ignored on purpose; both helpers
// still check that a failure hands nothing out.
TEST_F(PqxBindingOperator, EveryValueHandedOutGoesBackAndNothingIsLeft)
{
    SetValue(mThing, "Distance", ePqxDistance, KPqxDistance(100.0f, "cm"));
    for (const KPqxOperatorFunctionCreator *const *c = KPqxBuiltInOperatorFunctions(); *c; ++c) {
        KPqxBindingOperator *lOperator = Operator("all", (*c)->GetFunctionName());
        // The argument names of all functions are bound at once, so no table per function is
        // needed. A new function with other argument names should have them added here, or it will
        // only be seen failing.
        for (const char *lArgument : {"X", "Y", "T", "R", "S", "rho", "theta", "phi", "predicate", "ifTrue",
                                      "ifFalse", "switch", "case_1", "default", "StringEntry"})
            BindProperty(lOperator, lArgument, "Float");
        BindProperty(lOperator, "case_0", "Text");
        // Makes SphericalToCartesian fail although its three numbers can be read, so values
        // already fetched have to be released on the failing path too.
        BindProperty(lOperator, "YUp", "Missing");
        BindConstant(lOperator, "NodePosition", "two");
        // Declared inside the loop so that the last value is given back before the manager is
        // destroyed and the count is read.
        HandedValue lValue;
        Run(lOperator, mThing, lValue);
        // Each reverse reads its input as the kind it converts: the buffer holds the widest
        // (three doubles), starting with the float 2.
        alignas(double) unsigned char lIn[3 * sizeof(double)] = {};
        const float lTwo = 2.0f;
        // Copied as bytes, so the float sits at the start of the buffer and the rest stays zero. A
        // smaller buffer would be overread by the functions that take three doubles.
        std::memcpy(lIn, &lTwo, sizeof lTwo);
        Reverse(lOperator, mThing, lIn, lValue, true, 1);
        Reverse(lOperator, mThing, lIn, lValue, false, 1);
    }
    // The objects live until the manager goes, so the count can be checked only after this.
    // mImplementation and mThing are dangling from here on, and the pointer is cleared so that the
    // destroyed manager is not used again.
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0);
}

} // namespace pqx_binding_operator_test
