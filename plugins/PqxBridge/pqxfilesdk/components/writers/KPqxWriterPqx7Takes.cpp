// The version-7 writer's takes section: one "Take" per animation stack of the scene (the
// "Default" stack has none), with its file name, its time spans and its thumbnail.
#include "writers/KPqxWriterPqx7.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/memory/KPqxArray.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "system/KTime.h"
#include "writers/KPqxWriterPqx7State.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// From the first to the last key of every curve node of the stack's layers; 0 to 1 second
/// when nothing is keyed.
KTimeSpan Pqx7KeyedSpanOf(const KPqxAnimStack &pStack)
{
    KTimeSpan lSpan{KTime(KTime::kInfinite), KTime(KTime::kMinusInfinite)};
    for (int l = 0, n = pStack.RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); l < n; ++l) {
        const KPqxAnimLayer *lLayer = pStack.RootProperty.GetSrcObject<KPqxAnimLayer>(l);
        for (int c = 0, m = lLayer->RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>(); c < m; ++c)
            lLayer->RootProperty.GetSrcObject<KPqxAnimCurveNode>(c)->GetAnimationInterval(lSpan);
    }
    if (lSpan.mStart > lSpan.mStop) {
        lSpan.mStart = KTime(0);
        lSpan.mStop.SetTime(0, 0, 1);
    }
    return lSpan;
}

/// The take's file name: the stack's name with blanks and tabs made "_", and ".tak".
std::string Pqx7TakeFileName(const KString &pName)
{
    std::string lName = pName.BufferConst();
    for (char &c : lName)
        if (c == ' ' || c == '\t')
            c = '_';
    return lName + ".tak";
}

} // namespace

void KPqxWriterPqx7::WriteTakes()
{
    KPqxWriterPqx7State &s = *mState;
    KPqxScene *lScene = s.mScene;
    if (!lScene)
        return;
    KPqxFile &lFile = *s.mFile;
    lFile.WriteComment("Takes section");
    lFile.WriteComment(std::string(52, '-').c_str());
    lFile.WriteComment("");
    lFile.FieldWriteBegin("Takes");
    lFile.FieldWriteBlockBegin();
    KPqxArray<KString *> lNames;
    if (s.mDocumentClasses.Holds(*lScene, KPqxAnimStack::ClassId))
        lScene->FillAnimStackNameArray(lNames);
    lFile.FieldWriteStringField("Current", lScene->ActiveAnimStackName.Get());
    for (int i = 0; i < lNames.GetCount(); ++i) {
        if (*lNames[i] == "Default")
            continue;
        auto *lStack =
            static_cast<KPqxAnimStack *>(lScene->RootProperty.GetSrcObjectOfClass(KPqxAnimStack::ClassId, i));
        if (!lStack)
            continue;
        const KTimeSpan lKeyed = Pqx7KeyedSpanOf(*lStack);
        lFile.FieldWriteBegin("Take");
        lFile.FieldWriteString(*lNames[i]);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("FileName", Pqx7TakeFileName(*lNames[i]).c_str());
        const bool lLocalSet = !lStack->LocalStart.IsDefaultValue() || !lStack->LocalStop.IsDefaultValue();
        lFile.FieldWriteTimeSpanField("LocalTime", lLocalSet ? lStack->GetLocalTimeSpan() : lKeyed);
        const bool lReferenceSet =
            !lStack->ReferenceStart.IsDefaultValue() || !lStack->ReferenceStop.IsDefaultValue();
        lFile.FieldWriteTimeSpanField("ReferenceTime", lReferenceSet ? lStack->GetReferenceTimeSpan() : lKeyed);
        const KString lDescription = lStack->Description.Get();
        if (!lDescription.IsEmpty())
            lFile.FieldWriteStringField("Comments", lDescription);
        if (lStack->GetThumbnail())
            WriteThumbnailBlock(*lStack->GetThumbnail());
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lNames.DeleteAndClear();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
