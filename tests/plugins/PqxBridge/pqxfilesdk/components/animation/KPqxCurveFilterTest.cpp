// The curve filter objects: the base's answers, each object's filter name, settings and reset,
// the walks from animation curves, arrays, curve nodes, objects and stacks down to the curve
// library's filter, the matrix converter's transform triple, and an object whose filter could
// not be allocated.
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "animation/KPqxCurveFilters.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "fileio/KPqxError.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

/// A scene with a stack of two layers, loose curves, and a node whose translation is animated
/// on the base layer and whose rotation on the second.
class PqxCurveFilter : public ManagedObjects
{
protected:
    // The fixture is built in a constructor, where ASSERT cannot be used, so its checks are
    // EXPECTs. It ends with four curve nodes of three channels each, which makes 12 curves: nine
    // on mNode and three on mOther. Several tests count on these numbers.
    PqxCurveFilter()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(mScene && mScene->CreateAnimStack("take"));
        // CreateAnimStack only reports success, so the stack is fetched back as the first one
        // connected to the scene. It already has a layer, which becomes mBase.
        mStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        mBase = mStack ? mStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
        // This layer is made in the scene, not in the stack, so it must be added with AddMember
        // before the stack counts it among its layers.
        mSecond = KPqxAnimLayer::Create(mScene, "Layer1");
        EXPECT_TRUE(mStack && mBase && mSecond && mStack->AddMember(mSecond));
        mNode = KPqxNode::Create(mScene, "cube");
        mOther = KPqxNode::Create(mScene, "sphere");
        EXPECT_TRUE(mNode && mOther);
        // The first values 1, 10, 20 and 30 lie far enough apart that no two curves share a value,
        // so a wrong curve shows up in a comparison. The translation's channels hold 1 and 1.5, 2
        // and 2.5, 3 and 3.5.
        mTranslation = KeyChannels(mBase->CreateCurveNode(mNode->LclTranslation), 1.0f);
        mRotation = KeyChannels(mSecond->CreateCurveNode(mNode->LclRotation), 10.0f);
        mScaling = KeyChannels(mBase->CreateCurveNode(mNode->LclScaling), 20.0f);
        mOtherScaling = KeyChannels(mBase->CreateCurveNode(mOther->LclScaling), 30.0f);
    }

    /// Every channel c of the curve node gets a curve keyed at 0 and 10 with first + c and
    /// first + c + 0.5.
    static KPqxAnimCurveNode *KeyChannels(KPqxAnimCurveNode *pNode, float pFirst)
    {
        // ASSERT needs a function returning void, so a missing node is reported here and the loop
        // condition then skips it. Handing the node back lets the constructor create, key and
        // store it in one expression.
        EXPECT_NE(pNode, nullptr);
        for (int c = 0; pNode && c < pNode->GetChannelsCount(); ++c) {
            KPqxAnimCurve *lCurve = pNode->CreateCurve(c);
            EXPECT_NE(lCurve, nullptr);
            // For channel 2 of the rotation, with a first value of 10, the keys are 12 at time 0
            // and 12.5 at time 10.
            for (int k = 0; lCurve && k < 2; ++k)
                lCurve->AddKey(KTime(10 * k), KPqxAnimCurveKey(KTime(10 * k), pFirst + float(c) + 0.5f * float(k)));
        }
        return pNode;
    }
    // The copy into a vector gives the tests size, iterators, data and element-wise comparison.
    static std::vector<KPqxAnimCurve *> List(const KPqxArray<KPqxAnimCurve *> &pCurves)
    {
        std::vector<KPqxAnimCurve *> lList;
        for (int i = 0; i < pCurves.GetCount(); ++i)
            lList.push_back(pCurves[i]);
        return lList;
    }
    std::vector<KPqxAnimCurve *> StackCurves() const
    {
        KPqxArray<KPqxAnimCurve *> lCurves;
        KPqxAnimCurveNode::GetAllCurvesOfStack(mStack, lCurves);
        return List(lCurves);
    }
    // The result is a snapshot by value, so it stays as it was when the curves are filtered later.
    // Nested vectors compare element by element, which lets one EXPECT_EQ check every key of every
    // curve.
    static std::vector<std::vector<float>> ValuesOf(const std::vector<KPqxAnimCurve *> &pCurves)
    {
        std::vector<std::vector<float>> lValues;
        for (KPqxAnimCurve *lCurve : pCurves)
            lValues.push_back(Values(lCurve));
        return lValues;
    }
    // The parameter is a copy, so the caller's snapshot keeps its values and can be doubled again
    // for a second pass.
    static std::vector<float> Doubled(std::vector<float> pValues)
    {
        for (float &lValue : pValues)
            lValue *= 2.0f;
        return pValues;
    }

    /// A loose curve in the scene with keys at the times, valued 1, 2, 3, ...
    KPqxAnimCurve *MakeCurve(std::initializer_list<int64_t> pTimes)
    {
        // The curve belongs to the scene but to no curve node, so a test can change it without
        // touching the fixture's twelve curves.
        KPqxAnimCurve *lCurve = KPqxAnimCurve::Create(mScene, "curve");
        EXPECT_NE(lCurve, nullptr);
        float lValue = 1.0f;
        for (int64_t lTime : pTimes)
            lCurve->AddKey(KTime(lTime), KPqxAnimCurveKey(KTime(lTime), lValue++));
        return lCurve;
    }
    // A null curve gives an empty list. A missing channel curve therefore fails the comparison
    // instead of ending the test run.
    static std::vector<float> Values(const KPqxAnimCurve *pCurve)
    {
        std::vector<float> lValues;
        for (int i = 0; pCurve && i < pCurve->GetKeyCount(); ++i)
            lValues.push_back(pCurve->GetKeyValue(i));
        return lValues;
    }
    static std::vector<int64_t> Times(const KPqxAnimCurve *pCurve)
    {
        std::vector<int64_t> lTimes;
        for (int i = 0; pCurve && i < pCurve->GetKeyCount(); ++i)
            lTimes.push_back(pCurve->GetKeyTime(i).Get());
        return lTimes;
    }
    /// A value scaler by 2 with its interval open.
    KPqxKFCurveFilterScale *MakeDoubler()
    {
        // A new scaler has the factor 0, so the 2 must be set before the filter is of use. The
        // interval is left as creation made it.
        KPqxKFCurveFilterScale *lFilter = KPqxKFCurveFilterScale::Create(mManager, "doubler");
        EXPECT_NE(lFilter, nullptr);
        if (lFilter)
            lFilter->SetScale(2.0f);
        return lFilter;
    }
    /// The base's answer to every filter operation, through the base class's slots.
    static void ExpectBaseAnswers(KPqxKFCurveFilter &pFilter, KPqxAnimCurve *pCurve, KPqxAnimCurveNode *pNode,
                                  KPqxAnimStack *pStack, KPqxObject *pObject)
    {
        // A list of one curve is enough to reach the overloads that take an array and a count.
        KPqxAnimCurve *lCurves[] = {pCurve};
        EXPECT_EQ(pFilter.GetName(), nullptr);
        EXPECT_EQ(pFilter.GetStartTime().Get(), 0);
        EXPECT_EQ(pFilter.GetStopTime().Get(), 0);
        // The start time is written and then read back as 0, which shows that the setter stores
        // nothing when there is no filter to hold it.
        pFilter.SetStartTime(KTime(5));
        EXPECT_EQ(pFilter.GetStartTime().Get(), 0);
        EXPECT_EQ(pFilter.GetStartKey(pCurve), 0);
        EXPECT_EQ(pFilter.GetStopKey(pCurve), 0);
        EXPECT_FALSE(pFilter.NeedApply(pCurve));
        EXPECT_FALSE(pFilter.NeedApply(lCurves, 1));
        EXPECT_FALSE(pFilter.NeedApply(pNode));
        EXPECT_FALSE(pFilter.NeedApply(pObject, pStack));
        EXPECT_FALSE(pFilter.NeedApply(pStack));
        EXPECT_FALSE(pFilter.Apply(pCurve));
        EXPECT_FALSE(pFilter.Apply(lCurves, 1));
        EXPECT_FALSE(pFilter.Apply(pNode));
        EXPECT_FALSE(pFilter.Apply(pObject, pStack));
        EXPECT_FALSE(pFilter.Apply(pStack));
        // Reset has no result to check. It must simply be callable here and leave the error
        // answers below at null and −1.
        pFilter.Reset();
        EXPECT_EQ(pFilter.GetError(), nullptr);
        EXPECT_EQ(pFilter.GetLastErrorID(), -1);
        EXPECT_EQ(pFilter.GetLastErrorString(), nullptr);
        EXPECT_EQ(pFilter.Reserved37() + pFilter.Reserved39(), 0);
        // The or goes on to the next call only while the answers are false, so all six slots are
        // called when the check passes.
        EXPECT_FALSE(pFilter.Reserved41() || pFilter.Reserved42() || pFilter.Reserved43() || pFilter.Reserved49() ||
                     pFilter.Reserved50() || pFilter.Reserved51());
    }

    // None of these has an initializer. The constructor sets them in this order, and each step
    // uses objects made by the earlier ones.
    KPqxScene *mScene;
    KPqxAnimStack *mStack;
    KPqxAnimLayer *mBase;
    KPqxAnimLayer *mSecond;
    KPqxNode *mNode;
    KPqxNode *mOther;
    KPqxAnimCurveNode *mTranslation;
    KPqxAnimCurveNode *mRotation;
    KPqxAnimCurveNode *mScaling;
    KPqxAnimCurveNode *mOtherScaling;
};

TEST_F(PqxCurveFilter, TheBaseClassAnswersFalseZeroOrNullToEverything)
{
    KPqxKFCurveFilter *lFilter = KPqxKFCurveFilter::Create(mManager, "base");
    ASSERT_NE(lFilter, nullptr);
    // The class id must be the base's own, so the object is a plain KPqxKFCurveFilter and not one
    // of the derived filters.
    EXPECT_TRUE(lFilter->GetClassId() == KPqxKFCurveFilter::ClassId);
    // The filter's GetName hides the one of KPqxObject and answers null here. The cast reaches the
    // object's own name, the one given to Create.
    EXPECT_STREQ(static_cast<KPqxObject *>(lFilter)->GetName(), "base");
    KPqxAnimCurve *lCurve = MakeCurve({0, 10});
    ExpectBaseAnswers(*lFilter, lCurve, mTranslation, mStack, mNode);
    // The Apply calls inside ExpectBaseAnswers answered false, and the keys confirm that they
    // changed nothing either.
    EXPECT_EQ(Values(lCurve), (std::vector<float>{1.0f, 2.0f}));
    lFilter->Destroy();
}

TEST_F(PqxCurveFilter, EachObjectReportsItsFiltersName)
{
    struct
    {
        const KPqxClassId &mClass;
        const char *mClassName;
        // A null name marks the base class, which has no filter behind it and so no name to
        // report.
        const char *mFilterName;
    } const lRows[] = {
        {KPqxKFCurveFilter::ClassId, "KPqxKFCurveFilter", nullptr},
        {KPqxKFCurveFilterKeyReducer::ClassId, "KPqxKFCurveFilterKeyReducer", "Bezier Fit/Key Reducer"},
        {KPqxKFCurveFilterConstantKeyReducer::ClassId, "KPqxKFCurveFilterConstantKeyReducer", "Constant Key Reducer"},
        {KPqxKFCurveFilterMatrixConverter::ClassId, "KPqxKFCurveFilterMatrixConverter", "FCurve Matrix Converter"},
        {KPqxKFCurveFilterResample::ClassId, "KPqxKFCurveFilterResample", "FCurve Resample"},
        {KPqxKFCurveFilterUnroll::ClassId, "KPqxKFCurveFilterUnroll", "Unroll Filter"},
        {KPqxKFCurveFilterGimbleKiller::ClassId, "KPqxKFCurveFilterGimbleKiller", "Gimble Killer"},
        {KPqxKFCurveFilterTSS::ClassId, "KPqxKFCurveFilterTSS", "TimeShiftAndScaleFilter"},
        {KPqxKFCurveFilterKeySync::ClassId, "KPqxKFCurveFilterKeySync", "FCurve Key Synchronizer"},
        {KPqxKFCurveFilterScale::ClassId, "KPqxKFCurveFilterScale", "Filter Scale"},
    };
    for (const auto &lRow : lRows) {
        SCOPED_TRACE(lRow.mClassName);
        EXPECT_STREQ(lRow.mClass.GetName().BufferConst(), lRow.mClassName);
        // The object is made from its class id at run time and comes back as a KPqxObject. The Is
        // check must pass before the cast down to KPqxKFCurveFilter is valid.
        KPqxObject *lObject = mManager->CreateObject(lRow.mClass, "filter");
        ASSERT_NE(lObject, nullptr);
        ASSERT_TRUE(lObject->Is(KPqxKFCurveFilter::ClassId));
        auto *lFilter = static_cast<KPqxKFCurveFilter *>(lObject);
        if (lRow.mFilterName)
            EXPECT_STREQ(lFilter->GetName(), lRow.mFilterName);
        else
            EXPECT_EQ(lFilter->GetName(), nullptr);
        // Made in a container, the object is one of its sources.
        KPqxObject *lContained = mManager->CreateObject(lRow.mClass, "contained", mScene);
        ASSERT_NE(lContained, nullptr);
        EXPECT_TRUE(lContained->IsConnectedDstObject(mScene));
        lObject->Destroy();
        lContained->Destroy();
    }
}

TEST_F(PqxCurveFilter, ParametersStartAtTheFiltersDefaults)
{
    // The default period of the resample filter is compared with a time built from its parts, so
    // the test does not depend on how many ticks that time holds.
    KTime lFrame;
    lFrame.SetTime(0, 0, 0, 1);
    auto *lReducer = KPqxKFCurveFilterKeyReducer::Create(mManager, "r");
    EXPECT_EQ(lReducer->GetPrecision(), 1.0);
    EXPECT_FALSE(lReducer->GetKeySync());
    auto *lConstant = KPqxKFCurveFilterConstantKeyReducer::Create(mManager, "c");
    EXPECT_EQ(lConstant->GetValuePrecision(), 0.009);
    EXPECT_EQ(lConstant->GetStoredPrecision(), 0.009);
    EXPECT_FALSE(lConstant->GetKeepFirstAndLastKeys());
    EXPECT_FALSE(lConstant->GetKeepOneKey());
    auto *lConverter = KPqxKFCurveFilterMatrixConverter::Create(mManager, "m");
    KPqxAffineMatrix lMatrix;
    // The matrix starts out moved by 4, so the first read passes only if GetSourceMatrix really
    // writes to it. An untouched matrix would not equal the identity.
    lMatrix.SetT(KPqxVector4(4.0, 0.0, 0.0, 0.0));
    // Both sets of matrices have the indexes 0 to 12. Index 13 is refused with false below.
    for (int i = 0; i < 13; ++i) {
        ASSERT_TRUE(lConverter->GetSourceMatrix(i, lMatrix));
        EXPECT_EQ(lMatrix, KPqxAffineMatrix());
        ASSERT_TRUE(lConverter->GetDestMatrix(i, lMatrix));
        EXPECT_EQ(lMatrix, KPqxAffineMatrix());
    }
    EXPECT_FALSE(lConverter->GetSourceMatrix(13, lMatrix));
    EXPECT_EQ(lConverter->GetResamplingPeriod().Get(), 0);
    EXPECT_TRUE(lConverter->GetLastKeyAtEndTime() && lConverter->GetAlignResamplingToPeriod() &&
                lConverter->GetApplyUnroll() && lConverter->GetApplyConstantKeyReducer() &&
                lConverter->GetConvertTranslation());
    EXPECT_FALSE(lConverter->GetForceApply());
    auto *lResample = KPqxKFCurveFilterResample::Create(mManager, "s");
    EXPECT_FALSE(lResample->GetAlignToPeriod());
    EXPECT_EQ(lResample->GetPeriod(), lFrame);
    EXPECT_FALSE(lResample->GetKeepKeyTypes());
    auto *lUnroll = KPqxKFCurveFilterUnroll::Create(mManager, "u");
    EXPECT_EQ(lUnroll->GetThreshold(), 0.25);
    EXPECT_FALSE(lUnroll->GetUseThreshold());
    auto *lGimbal = KPqxKFCurveFilterGimbleKiller::Create(mManager, "g");
    EXPECT_TRUE(lGimbal->GetKeySync());
    auto *lShift = KPqxKFCurveFilterTSS::Create(mManager, "t");
    EXPECT_EQ(lShift->GetShift().Get(), 0);
    EXPECT_EQ(lShift->GetScale(), 1.0);
    auto *lScale = KPqxKFCurveFilterScale::Create(mManager, "f");
    // The value scaler starts at a factor of 0, unlike the time shift and scale filter above,
    // whose scale starts at 1.
    EXPECT_EQ(lScale->GetScale(), 0.0f);
}

TEST_F(PqxCurveFilter, ResetRestoresWhatEachFilterResetsAndOpensTheInterval)
{
    KTime lFrame;
    lFrame.SetTime(0, 0, 0, 1);
    // An open interval runs from minus infinity to infinity, which is not the 0 to 0 that a filter
    // object without an interval reports.
    const auto lExpectOpen = [](KPqxKFCurveFilter &pFilter) {
        EXPECT_EQ(pFilter.GetStartTime().Get(), KTime::kMinusInfinite);
        EXPECT_EQ(pFilter.GetStopTime().Get(), KTime::kInfinite);
    };
    // Closing the interval first, and reading it back, makes sure that the later check for an open
    // one sees the work of Reset and not a starting value.
    const auto lClose = [](KPqxKFCurveFilter &pFilter) {
        pFilter.SetStartTime(KTime(10));
        pFilter.SetStopTime(KTime(20));
        EXPECT_EQ(pFilter.GetStartTime().Get(), 10);
        EXPECT_EQ(pFilter.GetStopTime().Get(), 20);
    };

    auto *lReducer = KPqxKFCurveFilterKeyReducer::Create(mManager, "r");
    lClose(*lReducer);
    // Each setting is moved off its default before Reset, here 1 to 5 and false to true, so a
    // setting that Reset skips keeps the wrong value and fails.
    lReducer->SetPrecision(5.0);
    lReducer->SetKeySync(true);
    lReducer->Reset();
    lExpectOpen(*lReducer);
    EXPECT_EQ(lReducer->GetPrecision(), 1.0);
    EXPECT_FALSE(lReducer->GetKeySync());

    auto *lConstant = KPqxKFCurveFilterConstantKeyReducer::Create(mManager, "c");
    lClose(*lConstant);
    lConstant->SetValuePrecision(1.0);
    lConstant->SetStoredPrecision(1.0);
    lConstant->SetKeepFirstAndLastKeys(true);
    lConstant->SetKeepOneKey(true);
    lConstant->Reset();
    lExpectOpen(*lConstant);
    EXPECT_EQ(lConstant->GetValuePrecision(), 0.009);
    EXPECT_EQ(lConstant->GetStoredPrecision(), 0.009);
    EXPECT_FALSE(lConstant->GetKeepFirstAndLastKeys() || lConstant->GetKeepOneKey());

    // The converter's five flags come back; its matrices, period, orders and force flag stay.
    auto *lConverter = KPqxKFCurveFilterMatrixConverter::Create(mManager, "m");
    KPqxAffineMatrix lMoved;
    lMoved.SetT(KPqxVector4(1.0, 2.0, 3.0, 0.0));
    lClose(*lConverter);
    // These three settings are ones that Reset leaves alone, so each gets a value different from
    // its default to be found again afterwards.
    lConverter->SetSourceMatrix(3, lMoved);
    lConverter->SetResamplingPeriod(KTime(77));
    lConverter->SetForceApply(true);
    // The five flags start as true, so they are switched off here to show that Reset turns them
    // back on.
    lConverter->SetLastKeyAtEndTime(false);
    lConverter->SetAlignResamplingToPeriod(false);
    lConverter->SetApplyUnroll(false);
    lConverter->SetApplyConstantKeyReducer(false);
    lConverter->SetConvertTranslation(false);
    lConverter->Reset();
    lExpectOpen(*lConverter);
    EXPECT_TRUE(lConverter->GetLastKeyAtEndTime() && lConverter->GetAlignResamplingToPeriod() &&
                lConverter->GetApplyUnroll() && lConverter->GetApplyConstantKeyReducer() &&
                lConverter->GetConvertTranslation());
    KPqxAffineMatrix lKept;
    ASSERT_TRUE(lConverter->GetSourceMatrix(3, lKept));
    EXPECT_EQ(lKept, lMoved);
    EXPECT_EQ(lConverter->GetResamplingPeriod().Get(), 77);
    EXPECT_TRUE(lConverter->GetForceApply());

    auto *lResample = KPqxKFCurveFilterResample::Create(mManager, "s");
    lClose(*lResample);
    lResample->SetAlignToPeriod(true);
    lResample->SetPeriod(KTime(3));
    lResample->SetKeepKeyTypes(true);
    lResample->Reset();
    lExpectOpen(*lResample);
    EXPECT_FALSE(lResample->GetAlignToPeriod() || lResample->GetKeepKeyTypes());
    EXPECT_EQ(lResample->GetPeriod(), lFrame);

    auto *lUnroll = KPqxKFCurveFilterUnroll::Create(mManager, "u");
    lClose(*lUnroll);
    lUnroll->SetThreshold(9.0);
    lUnroll->SetUseThreshold(true);
    lUnroll->Reset();
    lExpectOpen(*lUnroll);
    EXPECT_EQ(lUnroll->GetThreshold(), 0.25);
    EXPECT_FALSE(lUnroll->GetUseThreshold());

    auto *lGimbal = KPqxKFCurveFilterGimbleKiller::Create(mManager, "g");
    lClose(*lGimbal);
    lGimbal->SetKeySync(false);
    lGimbal->Reset();
    lExpectOpen(*lGimbal);
    EXPECT_TRUE(lGimbal->GetKeySync());

    // Nothing of the time shift and scale filter's own.
    auto *lShift = KPqxKFCurveFilterTSS::Create(mManager, "t");
    // The start time of a new filter object of this class is 0 and not minus infinity. The
    // interval thus does not need closing first: Reset has to open it.
    EXPECT_EQ(lShift->GetStartTime().Get(), 0);
    lShift->SetShift(KTime(8));
    lShift->SetScale(2.5);
    lShift->Reset();
    lExpectOpen(*lShift);
    EXPECT_EQ(lShift->GetShift().Get(), 8);
    EXPECT_EQ(lShift->GetScale(), 2.5);

    auto *lScale = KPqxKFCurveFilterScale::Create(mManager, "f");
    lClose(*lScale);
    lScale->SetScale(3.0f);
    lScale->Reset();
    lExpectOpen(*lScale);
    EXPECT_EQ(lScale->GetScale(), 0.0f);

    // Only the interval is checked for the key synchronizer, as no setting of its own is used
    // here.
    auto *lSync = KPqxKFCurveFilterKeySync::Create(mManager, "k");
    lClose(*lSync);
    lSync->Reset();
    lExpectOpen(*lSync);
}

TEST_F(PqxCurveFilter, SourceMatricesSayWhetherTheyDifferFromTheIdentity)
{
    auto *lConverter = KPqxKFCurveFilterMatrixConverter::Create(mManager, "m");
    KPqxAffineMatrix lMoved;
    lMoved.SetT(KPqxVector4(1.0, 0.0, 0.0, 0.0));
    // The answer is not a report of success. Setting the identity gives false, a matrix that
    // differs from it gives true, and an index past 12 gives false as well, so a caller cannot
    // tell the first case from the last by the result.
    EXPECT_FALSE(lConverter->SetSourceMatrix(0, KPqxAffineMatrix()));
    EXPECT_TRUE(lConverter->SetSourceMatrix(0, lMoved));
    EXPECT_TRUE(lConverter->SetDestMatrix(12, lMoved));
    EXPECT_FALSE(lConverter->SetDestMatrix(13, lMoved));
    KPqxAffineMatrix lOut;
    ASSERT_TRUE(lConverter->GetSourceMatrix(0, lOut));
    EXPECT_EQ(lOut, lMoved);
    ASSERT_TRUE(lConverter->GetDestMatrix(12, lOut));
    EXPECT_EQ(lOut, lMoved);
}

TEST_F(PqxCurveFilter, TheScalerDoublesOneCurveWithinItsInterval)
{
    KPqxKFCurveFilterScale *lFilter = MakeDoubler();
    // The keys hold 1, 2, 3 and 4. The first run covers them all and gives 2, 4, 6 and 8. The
    // second covers times 10 to 20, both ends included, so only the middle keys double again, to 8
    // and 12.
    KPqxAnimCurve *lCurve = MakeCurve({0, 10, 20, 30});
    EXPECT_TRUE(lFilter->NeedApply(lCurve));
    ASSERT_TRUE(lFilter->Apply(lCurve));
    EXPECT_EQ(Values(lCurve), (std::vector<float>{2.0f, 4.0f, 6.0f, 8.0f}));
    lFilter->SetStartTime(KTime(10));
    lFilter->SetStopTime(KTime(20));
    // The start key is the first index inside the interval and the stop key the last one inside
    // it, not one past the end.
    EXPECT_EQ(lFilter->GetStartKey(lCurve), 1);
    EXPECT_EQ(lFilter->GetStopKey(lCurve), 2);
    ASSERT_TRUE(lFilter->Apply(lCurve));
    EXPECT_EQ(Values(lCurve), (std::vector<float>{2.0f, 8.0f, 12.0f, 8.0f}));
    EXPECT_EQ(lFilter->GetLastErrorID(), -1);
    // The cast chooses among the Apply overloads, several of which take a pointer. Without a curve
    // the start key is −1, since 0 would be a valid index.
    EXPECT_FALSE(lFilter->Apply(static_cast<KPqxAnimCurve *>(nullptr)));
    EXPECT_EQ(lFilter->GetStartKey(nullptr), -1);
}

TEST_F(PqxCurveFilter, AnArrayIsFilteredThroughItsNonNullCurves)
{
    KPqxKFCurveFilterScale *lFilter = MakeDoubler();
    KPqxAnimCurve *lFirst = MakeCurve({0, 10});
    KPqxAnimCurve *lLast = MakeCurve({5});
    // The null sits in the middle on purpose: the curve after it must still be reached and doubled
    // from 1 to 2.
    KPqxAnimCurve *lCurves[] = {lFirst, nullptr, lLast};
    EXPECT_TRUE(lFilter->NeedApply(lCurves, 3));
    ASSERT_TRUE(lFilter->Apply(lCurves, 3));
    EXPECT_EQ(Values(lFirst), (std::vector<float>{2.0f, 4.0f}));
    EXPECT_EQ(Values(lLast), (std::vector<float>{2.0f}));

    // Without a curve the filter does not run at all: a factor of 1 would have left its text.
    lFilter->SetScale(1.0f);
    KPqxAnimCurve *lNone[] = {nullptr, nullptr};
    EXPECT_FALSE(lFilter->Apply(lNone, 2));
    EXPECT_FALSE(lFilter->NeedApply(lNone, 2));
    EXPECT_EQ(lFilter->GetLastErrorID(), -1);
    EXPECT_FALSE(lFilter->Apply(lCurves, 0));
    // A null array is refused even though the count says 3, so the pointer is checked before any
    // element is read.
    EXPECT_FALSE(lFilter->Apply(static_cast<KPqxAnimCurve **>(nullptr), 3));
    EXPECT_EQ(lFilter->GetLastErrorID(), -1);
    EXPECT_EQ(Values(lFirst), (std::vector<float>{2.0f, 4.0f}));
    // This is the counterpart to the checks above: with real curves the factor 1 does leave its
    // code and text. Apply still answers true, so an error code above −1 does not mean that Apply
    // failed.
    ASSERT_TRUE(lFilter->Apply(lCurves, 3));
    EXPECT_EQ(lFilter->GetLastErrorID(), 1);
    EXPECT_STREQ(lFilter->GetLastErrorString(), "FilterScale, No key were changed by filter.");
}

TEST_F(PqxCurveFilter, ACurveNodeIsFilteredThroughItsMirror)
{
    KPqxKFCurveFilterScale *lFilter = MakeDoubler();
    // Asking for the mirror with true does not build one. It stays null until Apply needs it.
    EXPECT_EQ(mTranslation->GetKFCurveNode(true), nullptr);
    EXPECT_TRUE(lFilter->NeedApply(mTranslation));
    ASSERT_TRUE(lFilter->Apply(mTranslation));
    EXPECT_NE(mTranslation->GetKFCurveNode(true), nullptr) << "the mirror is built when missing";
    // For channel 2 the keys 3 and 3.5 become 2 * (1 + 2) = 6 and 2 * (1.5 + 2) = 7.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Values(mTranslation->GetChannelCurve(c)), (std::vector<float>{2.0f * (1.0f + c), 2.0f * (1.5f + c)}));
    // The rotation belongs to the same scene node but to another curve node, so its keys must stay
    // at 10 and 10.5.
    EXPECT_EQ(Values(mRotation->GetChannelCurve(0)), (std::vector<float>{10.0f, 10.5f}));
    EXPECT_FALSE(lFilter->Apply(static_cast<KPqxAnimCurveNode *>(nullptr)));
}

TEST_F(PqxCurveFilter, AnObjectOrAStackIsFilteredThroughTheCurvesGatheredFromIt)
{
    KPqxKFCurveFilterScale *lFilter = MakeDoubler();
    const std::vector<KPqxAnimCurve *> lAll = StackCurves();
    KPqxArray<KPqxAnimCurve *> lGathered;
    // The gathering crosses layers: the nine curves are the translation and scaling from the base
    // layer and the rotation from the second. The remaining three of the twelve are the scaling of
    // mOther.
    KPqxAnimCurveNode::GetAllCurvesOfObject(mNode, mStack, lGathered);
    const std::vector<KPqxAnimCurve *> lOfNode = List(lGathered);
    ASSERT_EQ(lAll.size(), 12u);
    ASSERT_EQ(lOfNode.size(), 9u);
    // The values are copied before the first Apply, and both loops below are measured against this
    // one snapshot.
    const std::vector<std::vector<float>> lBefore = ValuesOf(lAll);

    EXPECT_TRUE(lFilter->NeedApply(mNode, mStack));
    ASSERT_TRUE(lFilter->Apply(mNode, mStack));
    // Curves of mNode must have doubled and the three of mOther must not have moved, which proves
    // that the filter received the node's curves and no others.
    for (size_t i = 0; i < lAll.size(); ++i) {
        const bool lOfObject = std::find(lOfNode.begin(), lOfNode.end(), lAll[i]) != lOfNode.end();
        EXPECT_EQ(Values(lAll[i]), lOfObject ? Doubled(lBefore[i]) : lBefore[i]) << i;
    }
    EXPECT_TRUE(lFilter->NeedApply(mStack));
    // The stack run covers all twelve curves on top of the first run. A translation key goes from
    // 1 to 2 to 4, while a key of mOther goes from 30 to 60.
    ASSERT_TRUE(lFilter->Apply(mStack));
    for (size_t i = 0; i < lAll.size(); ++i) {
        const bool lOfObject = std::find(lOfNode.begin(), lOfNode.end(), lAll[i]) != lOfNode.end();
        EXPECT_EQ(Values(lAll[i]), lOfObject ? Doubled(Doubled(lBefore[i])) : Doubled(lBefore[i])) << i;
    }

    // Nothing to gather, or nothing to gather from: false.
    KPqxNode *lStill = KPqxNode::Create(mScene, "still");
    EXPECT_FALSE(lFilter->NeedApply(lStill, mStack));
    EXPECT_FALSE(lFilter->Apply(lStill, mStack));
    EXPECT_FALSE(lFilter->Apply(nullptr, mStack));
    EXPECT_FALSE(lFilter->Apply(mNode, nullptr));
    EXPECT_FALSE(lFilter->Apply(static_cast<KPqxAnimStack *>(nullptr)));
    EXPECT_FALSE(lFilter->NeedApply(static_cast<KPqxAnimStack *>(nullptr)));
    // The refused calls above changed nothing: the first gathered curve, one of mNode's, still
    // holds four times its starting values.
    EXPECT_EQ(ValuesOf(lAll)[0], Doubled(Doubled(lBefore[0])));
}

TEST_F(PqxCurveFilter, RotationFiltersRefuseAWholeStackButRunOnItsCurves)
{
    auto *lUnroll = KPqxKFCurveFilterUnroll::Create(mManager, "unroll");
    auto *lGimbal = KPqxKFCurveFilterGimbleKiller::Create(mManager, "gimbal");
    const std::vector<KPqxAnimCurve *> lAll = StackCurves();
    const std::vector<std::vector<float>> lBefore = ValuesOf(lAll);
    // The array overload takes a pointer to modifiable entries, which the const list cannot give,
    // so a copy is passed.
    std::vector<KPqxAnimCurve *> lArray = lAll;
    struct
    {
        KPqxKFCurveFilter *mFilter;
        const char *mText;
    } const lCases[] = {
        {lUnroll, "Unroll Filter, Works only on rotation CurveNodes."},
        {lGimbal, "Need 3 KFCurve to apply a gimble killer filter."},
    };
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mText);
        // The two routes fail differently. The stack form is turned down before the filter runs,
        // so the error code stays −1. The same twelve curves passed as an array do reach the
        // filter, which refuses them itself with code 2 and its text.
        EXPECT_FALSE(c.mFilter->NeedApply(mStack));
        EXPECT_FALSE(c.mFilter->Apply(mStack));
        // The pointer is checked with ASSERT because the lines after it read the code and the text
        // through it.
        ASSERT_NE(c.mFilter->GetError(), nullptr);
        EXPECT_EQ(c.mFilter->GetError()->GetLastErrorID(), -1) << "the filter did not run";
        EXPECT_FALSE(c.mFilter->Apply(lArray.data(), int(lArray.size())));
        EXPECT_EQ(c.mFilter->GetError()->GetLastErrorID(), 2);
        EXPECT_STREQ(c.mFilter->GetError()->GetLastErrorString(), c.mText);
        EXPECT_EQ(ValuesOf(lAll), lBefore);
    }
    // A rotation's own three curves reach the filter, which unrolls them.
    KPqxAnimCurve *lRotation[] = {mRotation->GetChannelCurve(0), mRotation->GetChannelCurve(1),
                                  mRotation->GetChannelCurve(2)};
    EXPECT_TRUE(lUnroll->Apply(lRotation, 3));
    EXPECT_TRUE(lUnroll->Apply(mRotation));
    // Each channel only rises by half a unit between its two keys, for example from 10 to 10.5, so
    // there is no jump to unroll and true comes back without a changed value.
    EXPECT_EQ(ValuesOf(lAll), lBefore) << "continuous rotations stay as they are";
}

TEST_F(PqxCurveFilter, TheMatrixConverterWorksOnTransformTriplesOnly)
{
    auto *lConverter = KPqxKFCurveFilterMatrixConverter::Create(mManager, "converter");
    const std::vector<KPqxAnimCurve *> lAll = StackCurves();
    const std::vector<std::vector<float>> lBefore = ValuesOf(lAll);
    // One curve node or a whole stack does not make a translation, rotation and scaling triple.
    // Both forms are refused before the filter runs, so they leave no error behind.
    EXPECT_FALSE(lConverter->NeedApply(mTranslation));
    EXPECT_FALSE(lConverter->Apply(mTranslation));
    EXPECT_FALSE(lConverter->NeedApply(mStack));
    EXPECT_FALSE(lConverter->Apply(mStack));
    EXPECT_EQ(lConverter->GetLastErrorID(), -1) << "the filter did not run";

    // Equal chains and orders: nothing to convert.
    EXPECT_TRUE(lConverter->NeedApply(mTranslation, mRotation, mScaling));
    EXPECT_FALSE(lConverter->Apply(mTranslation, mRotation, mScaling));
    EXPECT_EQ(lConverter->GetLastErrorID(), 1);
    EXPECT_STREQ(lConverter->GetLastErrorString(), "MatrixConverter, No key were changed by filter.");
    // The class's error functions hide those of the base and are not reached through a base
    // pointer. The same object gives 1 when asked as a converter and −1 when asked as a
    // KPqxKFCurveFilter.
    KPqxKFCurveFilter *lBase = lConverter;
    EXPECT_EQ(lBase->GetLastErrorID(), -1);

    // Forced, the temporary node holds all nine curves, and the conversion refuses a period of 0.
    lConverter->SetForceApply(true);
    EXPECT_FALSE(lConverter->Apply(mTranslation, mRotation, mScaling));
    EXPECT_STREQ(lConverter->GetLastErrorString(), "MatrixConverter, Invalid resampling period.");
    // Without a scaling curve node there is nothing to hand on.
    EXPECT_FALSE(lConverter->Apply(mTranslation, mRotation, nullptr));
    EXPECT_FALSE(lConverter->NeedApply(nullptr, mRotation, mScaling));

    // The three curve nodes, their mirrors and their curves stay as they were.
    for (KPqxAnimCurveNode *lNode : {mTranslation, mRotation, mScaling}) {
        EXPECT_TRUE(IsListed(lNode));
        KFCurveNode *lMirror = lNode->GetKFCurveNode(true);
        ASSERT_NE(lMirror, nullptr);
        // Forced conversion puts the curves under a temporary node. A mirror that still had a
        // parent afterwards would be tied to a node that was only meant to last for the call.
        EXPECT_EQ(lMirror->GetParent(), nullptr);
        ASSERT_EQ(lMirror->GetChildCount(), 3);
        // The pointers are compared, not the values: each mirror child must still refer to the
        // very curve that its channel uses, not to a copy.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(lMirror->GetChild(c)->GetCurve(), lNode->GetChannelCurve(c)->GetKFCurve());
    }
    EXPECT_EQ(ValuesOf(lAll), lBefore);
}

TEST_F(PqxCurveFilter, TheTimeShiftAndScaleObjectMovesKeyTimes)
{
    auto *lFilter = KPqxKFCurveFilterTSS::Create(mManager, "shift");
    KTime lSecond;
    lSecond.SetSeconds(1.0);
    // The keys lie at 1 and 3 seconds. With a shift of 1 second and a scale of 2 they move to (1 +
    // 1) * 2 = 4 and (3 + 1) * 2 = 8, so the shift comes before the scale. The other order would
    // give 3 and 7.
    KPqxAnimCurve *lCurve = MakeCurve({lSecond.Get(), (lSecond * 3).Get()});
    lFilter->SetShift(lSecond);
    lFilter->SetScale(2.0);
    // The filter answers false also when it moved the keys; its error holder stays clear.
    EXPECT_FALSE(lFilter->Apply(lCurve));
    EXPECT_EQ(lFilter->GetLastErrorID(), -1);
    EXPECT_EQ(Times(lCurve), (std::vector<int64_t>{(lSecond * 4).Get(), (lSecond * 8).Get()}));
    EXPECT_EQ(Values(lCurve), (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(PqxCurveFilter, AFailedResampleGivesItsCodeAndTextThroughTheObjectsOwnPair)
{
    auto *lFilter = KPqxKFCurveFilterResample::Create(mManager, "resample");
    KPqxAnimCurve *lCurve = MakeCurve({0, 100});
    // A period of 0 replaces the usable default and makes the resampling fail.
    lFilter->SetPeriod(KTime(0));
    EXPECT_FALSE(lFilter->Apply(lCurve));
    // The code 0 is a real error here. Only −1 means that there is none, so a test for zero would
    // take this failure for success.
    EXPECT_EQ(lFilter->GetLastErrorID(), 0);
    EXPECT_STREQ(lFilter->GetLastErrorString(), "Bad Period");
    // The error holder gives the same text as the object's own function, so both ways of asking
    // agree within the derived class.
    ASSERT_NE(lFilter->GetError(), nullptr);
    EXPECT_STREQ(lFilter->GetError()->GetLastErrorString(), "Bad Period");
    // The base class's pair answers −1 and null in every class.
    KPqxKFCurveFilter *lBase = lFilter;
    EXPECT_EQ(lBase->GetLastErrorID(), -1);
    EXPECT_EQ(lBase->GetLastErrorString(), nullptr);
    // The failure comes without a partial result: both keys are still at 0 and 100.
    EXPECT_EQ(Times(lCurve), (std::vector<int64_t>{0, 100}));
}

TEST_F(PqxCurveFilter, AnObjectWithoutItsFilterAnswersAsTheBaseClass)
{
    struct
    {
        const KPqxClassId &mClass;
        // The size picks out the allocation that is to fail, so each row names the inner filter
        // type that belongs to its object class.
        size_t mFilterSize;
    } const lRows[] = {
        {KPqxKFCurveFilterKeyReducer::ClassId, sizeof(KFCurveFilterKeyReducer)},
        {KPqxKFCurveFilterConstantKeyReducer::ClassId, sizeof(KFCurveFilterConstantKeyReducer)},
        {KPqxKFCurveFilterMatrixConverter::ClassId, sizeof(KFCurveFilterMatrixConverter)},
        {KPqxKFCurveFilterResample::ClassId, sizeof(KFCurveFilterResample)},
        {KPqxKFCurveFilterUnroll::ClassId, sizeof(KFCurveFilterUnroll)},
        {KPqxKFCurveFilterGimbleKiller::ClassId, sizeof(KFCurveFilterGimbleKiller)},
        {KPqxKFCurveFilterTSS::ClassId, sizeof(KFCurveFilterTSS)},
        {KPqxKFCurveFilterKeySync::ClassId, sizeof(KFCurveFilterKeySync)},
        {KPqxKFCurveFilterScale::ClassId, sizeof(KFCurveFilterScale)},
    };
    KPqxAnimCurve *lCurve = MakeCurve({0, 10});
    for (const auto &lRow : lRows) {
        SCOPED_TRACE(lRow.mClass.GetName().BufferConst());
        // The failing size is set just around the creation and cleared right after it. Left in
        // place, it could also hit a later allocation of the same size. The object itself must
        // still be created, only without its filter.
        Counts().mFailSize = lRow.mFilterSize;
        KPqxObject *lObject = mManager->CreateObject(lRow.mClass, "filter");
        Counts().mFailSize = 0;
        ASSERT_NE(lObject, nullptr);
        // Every class must give the same answers as the plain base object, including a null name
        // and a start time that stays 0 after being set.
        ExpectBaseAnswers(*static_cast<KPqxKFCurveFilter *>(lObject), lCurve, mTranslation, mStack, mNode);
        lObject->Destroy();
    }
    // All nine objects were handed this same curve, so one look at its keys covers every Apply
    // call in the loop.
    EXPECT_EQ(Values(lCurve), (std::vector<float>{1.0f, 2.0f}));

    // The objects' own pairs and settings answer as nothing was there.
    Counts().mFailSize = sizeof(KFCurveFilterScale);
    KPqxKFCurveFilterScale *lScale = KPqxKFCurveFilterScale::Create(mManager, "scale");
    // The failing size is switched between the two creations, so the scaler and then the converter
    // each lose their own filter.
    Counts().mFailSize = sizeof(KFCurveFilterMatrixConverter);
    KPqxKFCurveFilterMatrixConverter *lConverter = KPqxKFCurveFilterMatrixConverter::Create(mManager, "converter");
    Counts().mFailSize = 0;
    ASSERT_TRUE(lScale && lConverter);
    // The 2 has nowhere to be stored and the getter answers 0. Neither call may rely on a filter
    // being there.
    lScale->SetScale(2.0f);
    EXPECT_EQ(lScale->GetScale(), 0.0f);
    EXPECT_EQ(lScale->GetLastErrorID(), -1);
    EXPECT_EQ(lScale->GetLastErrorString(), nullptr);
    // With its filter in place the converter answers true for this same triple, so the false here
    // comes from the filter being absent.
    EXPECT_FALSE(lConverter->NeedApply(mTranslation, mRotation, mScaling));
    EXPECT_FALSE(lConverter->Apply(mTranslation, mRotation, mScaling));
    EXPECT_EQ(lConverter->GetLastErrorID(), -1);
    KPqxAffineMatrix lMoved;
    lMoved.SetT(KPqxVector4(1.0, 0.0, 0.0, 0.0));
    // A matrix that differs from the identity normally gives true. Here nothing can hold it, so
    // setting and reading both answer false, even for the valid index 0.
    EXPECT_FALSE(lConverter->SetSourceMatrix(0, lMoved));
    EXPECT_FALSE(lConverter->GetSourceMatrix(0, lMoved));
    EXPECT_EQ(lConverter->GetResamplingPeriod().Get(), 0);
}

} // namespace
} // namespace pqxsdk_2012_0::test
