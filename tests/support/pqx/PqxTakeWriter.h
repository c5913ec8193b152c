#pragma once
// Writing take blocks through the container: fields with values and blocks, and channels stored
// by the curve library's own writer (keys one field each, as files before version 7 hold them),
// so that keys, layers and time-warp ids are stored as the readers meet them. Shared by the take
// tests and the seed makers of the takes fuzz target.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveTimeWarpSet.h"
#include "fileio/KPqxFile.h"
#include "system/KTime.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace pqxsdk_2012_0::test {

inline KTime Sec(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

/// A curve with the default value and keys at (seconds, value).
inline KFCurve *Keys(std::initializer_list<std::pair<double, float>> pKeys, float pDefault = 0.0f)
{
    KFCurve *lCurve = KFCurve::Create();
    lCurve->SetDefaultValue(pDefault);
    for (const auto &[lSeconds, lValue] : pKeys)
        lCurve->AppendKeyFast(Sec(lSeconds), lValue);
    return lCurve;
}

/// A node without type holding the curve (none for null).
inline KFCurveNode *Leaf(const char *pName, KFCurve *pCurve)
{
    KFCurveNode *lNode = KFCurveNodeCreate(pName, static_cast<KFCurveNodeType *>(nullptr));
    if (pCurve)
        lNode->SetCurve(pCurve);
    return lNode;
}

/// A node without type with "X", "Y" and "Z" children holding the curves.
inline KFCurveNode *Xyz(const char *pName, KFCurve *pX, KFCurve *pY, KFCurve *pZ)
{
    KFCurveNode *lNode = Leaf(pName, nullptr);
    lNode->AddChild(Leaf("X", pX));
    lNode->AddChild(Leaf("Y", pY));
    lNode->AddChild(Leaf("Z", pZ));
    return lNode;
}

/// Writes the node as a "Channel" field.
inline void WriteNode(KPqxFile &pFile, KFCurveNode *pNode)
{
    pNode->WriteToFile(&pFile, false, false, false, "Channel", false, 4005);
}

/// Writes the node as a "Channel" field and destroys it.
inline void WriteChannel(KPqxFile &pFile, KFCurveNode *pNode)
{
    WriteNode(pFile, pNode);
    KFCurveNodeDestroy(pNode);
}

/// A field: its values, then its block when one is given.
inline void Field(KPqxFile &pFile, const char *pName, const std::function<void()> &pValues,
                  const std::function<void()> &pBlock = {})
{
    pFile.FieldWriteBegin(pName);
    if (pValues)
        pValues();
    if (pBlock) {
        pFile.FieldWriteBlockBegin();
        pBlock();
        pFile.FieldWriteBlockEnd();
    }
    pFile.FieldWriteEnd();
}

/// A "Model" field of the name whose block holds "Transform" with the node as its channel (the
/// node is destroyed).
inline void WriteTransform(KPqxFile &pFile, const char *pFullName, KFCurveNode *pChannel)
{
    Field(
        pFile, "Model", [&] { pFile.FieldWriteString(pFullName); },
        [&] {
            KFCurveNode *lTransform = Leaf("Transform", nullptr);
            lTransform->AddChild(pChannel);
            WriteChannel(pFile, lTransform);
        });
}

/// The same with a "T" channel of the curves (the missing ones keyless at 0).
inline void WriteTranslation(KPqxFile &pFile, const char *pFullName, KFCurve *pX, KFCurve *pY = nullptr,
                             KFCurve *pZ = nullptr)
{
    WriteTransform(pFile, pFullName, Xyz("T", pX, pY ? pY : Keys({}, 0.0f), pZ ? pZ : Keys({}, 0.0f)));
}

/// A "LayerNames" block of the (id, name) entries and the current layer.
inline void WriteLayerNames(KPqxFile &pFile, std::initializer_list<std::pair<int, const char *>> pNames,
                            int pCurrent)
{
    Field(
        pFile, "LayerNames", [] {},
        [&] {
            pFile.FieldWriteIntField("Version", 100);
            for (const std::pair<int, const char *> &lEntry : pNames)
                Field(pFile, "LN", [&] {
                    pFile.FieldWriteInt(lEntry.first);
                    pFile.FieldWriteString(lEntry.second);
                });
            pFile.FieldWriteIntField("CurrentLayer", pCurrent);
        });
}

/// Gives the node of "X", "Y" and "Z" children a layer of the id whose "X" holds the curve.
inline void AddXLayer(KFCurveNode *pNode, int pId, KFCurve *pX)
{
    pNode->InsertLayer(pId);
    pNode->FindLayer(pId)->GetChild(0)->ReplaceCurve(pX);
}

/// A time warp "Slow" (keys 0 at 0 s, 2 at 4 s) under the id, the thread's current set while
/// the scope lives, so that channels written meanwhile store its id; written as a "TimeWarps"
/// block by `Write`.
class PqxWrittenTimeWarp
{
public:
    explicit PqxWrittenTimeWarp(int pId)
        : mId(pId)
        , mNode(Leaf("Slow", Keys({{0, 0}, {4, 2}})))
    {
        mNode->IncHolderCount();
        mSet.Add(pId, mNode);
        SetCurrentTimeWarpSet(&mSet);
    }
    PqxWrittenTimeWarp(const PqxWrittenTimeWarp &) = delete;
    PqxWrittenTimeWarp &operator=(const PqxWrittenTimeWarp &) = delete;
    ~PqxWrittenTimeWarp()
    {
        SetCurrentTimeWarpSet(nullptr);
        if (mNode->DecHolderCount() < 1)
            KFCurveNodeDestroy(mNode);
    }

    KFCurveNode *GetNode() const { return mNode; }
    void Write(KPqxFile &pFile) const
    {
        Field(
            pFile, "TimeWarps", [] {},
            [&] {
                pFile.FieldWriteIntField("Version", 100);
                Field(pFile, "TW", [&] { pFile.FieldWriteInt(mId); }, [&] { WriteNode(pFile, mNode); });
            });
    }

private:
    int mId;
    KFCurveNode *mNode;
    KFCurveTimeWarpSet mSet;
};

} // namespace pqxsdk_2012_0::test
