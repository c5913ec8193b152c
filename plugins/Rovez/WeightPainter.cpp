// The weight brush's set-up, reactions, record and undo states; the strokes are in
// WeightPainterStroke.cpp.
#include "DeleteKeyJoint.h"
#include "WeightPainter.h"

#include "Displayer.h"
#include "Error.h"
#include "FollowAttribute.h"
#include "Kernel.h"
#include "MeshChange.h"
#include "MirrorConfiguration.h"
#include "PosingOperation.h"
#include "Scene.h"
#include "Skeleton.h"
#include "SkeletonBlend.h"
#include "Stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kalvex {

// Sets up the weight brush, reacts to its attributes and moves its undo states to and from a
// stream. Two lists shared by all instances carry those states: whole weight records for live
// painting and floods, single painted values for committed strokes. Swap first captures a vertex's
// value and later exchanges it with the current one, so running through a list again reverses the
// previous run. Serialize has to handle the flood flag and the interactive attribute before the
// states, because those two decide which list is meant and how large a record is.
QVector<WeightPainter::SavedVertexState> WeightPainter::s_aSavedStates;
QVector<WeightPainter::NewSavedVertexState> WeightPainter::s_aNewSavedStates;

// The error is thrown as a pointer, so a handler has to catch Error * and not a reference.
void WeightPainter::VertexState::Swap(MeshBoneData *, unsigned, unsigned, uint8_t, bool)
{
    throw new Error(QStringLiteral("Do not define ."), Error::ecGeneral, "WeightPainter::VertexState::Swap", __FILE__,
                    __LINE__);
}

// When saving, the record is copied; otherwise it changes places with the mesh's. If the list
// holds weight 0.2 and the mesh 0.7, one exchange leaves 0.7 in the list, ready for the redo.
void WeightPainter::SavedVertexState::Swap(MeshBoneData *pWeights, unsigned iVertex, unsigned iFace, uint8_t iSide,
                                           bool bSave)
{
    if (bSave)
    {
        m_iVertex = iVertex;
        m_iFace = iFace;
        m_iSide = iSide;
        // constData reads without detaching the implicitly shared vector, which non-const indexing
        // could do.
        m_cRecord = pWeights->m_aVertexData.constData()[iVertex];
        return;
    }
    std::swap(m_cRecord, pWeights->m_aVertexData[int(iVertex)]);
    pWeights->ValidateVertex(iVertex);
}

// Bit 0 of the flags picks the painted array, and the whole value is kept as the side: flags 3
// mean array 1 with the second-array mark set.
void WeightPainter::NewSavedVertexState::Swap(MeshBoneData *pWeights, unsigned iVertex, unsigned iFace, uint8_t iFlags,
                                              bool bSave)
{
    QVector<float> &aArray = pWeights->m_aPaintedWeights[iFlags & 1];
    if (bSave)
    {
        m_iVertex = iVertex;
        m_iFace = iFace;
        m_iSide = iFlags;
        // A vertex past the end of the array is saved as 0, and the exchange below leaves it
        // alone, so an array that is too short is never indexed out of range.
        m_fValue = int(iVertex) < aArray.size() ? aArray[int(iVertex)] : 0.0f;
        return;
    }
    if (int(iVertex) < aArray.size())
        std::swap(m_fValue, aArray[int(iVertex)]);
}

WeightPainter::WeightPainter()
    : m_cSmooth(this, QStringLiteral("smoothweightpaint"), false), m_pKeyboard(this, QString()),
      m_cNormalize(this, QStringLiteral("Normalize")), m_cInteractive(this, QStringLiteral("Interactive"), false)
{
    SetName(QStringLiteral("Weights"));
    m_cSmooth.SetVisible(false);
    m_pKeyboard.SetVisible(false);
    m_cNormalize.SetName(tr("Normalize"));
    m_cInteractive.SetName(tr("Interactive"));
    m_cInteractive.SetIndex(3);
    m_cInteractive.SetVisible(Kernel()->IsTestModeOn());
    m_cMirrorConfig.SetVisible(true);
    // The base starts at strength 0 with a maximum of 0, the maximum the interface clamps a
    // chosen strength to: the tool would paint nothing. It starts where the other tools do,
    // on their scale of 100. A stored tool state read later overrides both.
    m_fNormalBrushStrength = s_fFirstStrength;
    m_fScreenBrushStrength = s_fFirstStrength;
    m_fMaxBrushStrength = s_fMaxStrength;
    detail::FollowAttribute(m_pKeyboard, Kernel()->m_pKeyboardEvent);
}

WeightPainter::~WeightPainter()
{
    // A change record is still held here only if a stroke was not ended; EndStroke clears the
    // pointer after deleting it.
    delete m_pChange;
}

// Takes over the settings, not the stroke: joints, mesh, vertex marks and change record stay those
// of this instance. Another kind of brush supplies only its base part.
BrushOperation &WeightPainter::operator=(const BrushOperation &cOther)
{
    MarqueeBrush::operator=(cOther);
    if (const auto *pOther = dynamic_cast<const WeightPainter *>(&cOther))
    {
        m_cInteractive.SetValue(pOther->m_cInteractive.Value(), Attribute::tfSilent);
        // The static copy of the mode must follow the attribute, since code such as ShowPoses
        // reads the static and not the brush.
        Displayer::s_bInteractive = m_cInteractive.Value();
    }
    return *this;
}

// Attributes are told apart by address, so each reaction belongs to this instance's own member.
// Events other than a changed value go no further than the base class.
void WeightPainter::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    BrushOperation::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged)
        return;
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    if (&cAttribute == &m_pKeyboard)
    {
        DeleteSelectedJointOnKey(m_pKeyboard.Value(), StaticClass());
        return;
    }
    if (&cAttribute == &m_cMirrorConfig)
    {
        // BeginStroke reads this flag to decide whether the mirrored side gets a painted array of
        // its own.
        if (pDisplay)
            pDisplay->m_bMirror = MirrorConfig().MirrorMode() != 0;
        return;
    }
    if (&cAttribute == &m_cNormalize)
    {
        NormalizeWeights();
        Kernel()->Redraw();
        return;
    }
    if (&cAttribute == &m_cInteractive)
    {
        Displayer::s_bInteractive = m_cInteractive.Value();
        // Live strokes bypass the painted arrays, so values still waiting there are committed for
        // the skeletons found under the scene's children. Switching the mode off commits nothing.
        if (m_cInteractive.Value())
            if (const Scene *pScene = Kernel()->Scene())
                for (const TreeNode *pChild = pScene->FirstChild(); pChild; pChild = pChild->NextSibling())
                    if (auto *pSkeleton = dynamic_cast<Skeleton *>(pChild->ChildByClass(Skeleton::StaticClass(), false)))
                        PosingOperation::DoCommitWeights(pSkeleton, true);
        Kernel()->Redraw();
    }
}

void WeightPainter::NormalizeWeights()
{
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    if (!pSkeleton)
        return;
    if (IsLive())
    {
        PosingOperation::DoNormalizeWeights(pSkeleton, false);
        return;
    }
    // Normalising works on the joint weights, so the painted values have to reach them first or
    // they would be left out of the result.
    PosingOperation::DoCommitWeights(pSkeleton, false);
    PosingOperation::DoNormalizeWeights(pSkeleton, true);
}

// The order of the fields is the record format, and reading and storing share it: a field added or
// moved on one side only shifts everything behind it.
void WeightPainter::Serialize(Stream &cStream)
{
    // Records before class version 2 hold no marquee part; reading one would consume the bytes of
    // the joints that follow.
    if (cStream.ClassVersion(StaticClass()) < 2)
        BrushOperation::Serialize(cStream);
    else
        MarqueeBrush::Serialize(cStream);
    for (uint8_t *p : {&m_aJoint[0], &m_aJoint[1], &m_aParentJoint[0], &m_aParentJoint[1]})
        if (cStream.IsStoring())
            cStream.Write(p, 1);
        else
            cStream.Read(p, 1);
    if (cStream.IsStoring())
        cStream.WritePointer(m_pMesh);
    else
        m_pMesh = dynamic_cast<Mesh *>(cStream.ReadPointer());
    // Passes through a byte, so that any nonzero value reads back as true.
    uint8_t iFlooded = m_bFlooded ? 1 : 0;
    if (cStream.IsStoring())
        cStream.Write(&iFlooded, 1);
    else
    {
        cStream.Read(&iFlooded, 1);
        m_bFlooded = iFlooded != 0;
    }
    m_cInteractive.Serialize(cStream);
    // Runs for storing as well as reading: the instance serialized last determines the shared
    // mode.
    Displayer::s_bInteractive = m_cInteractive.Value();
    SerializeStates(cStream);
}

namespace {

/// Records pass through the stream in blocks of this many, not one call per record.
constexpr int s_iBlockRecords = 4096;

/// A block of records laid out field by field, zeros in the leading bytes and the padding.
class RecordBlock
{
public:
    /// Room for a block, or for all of a shorter list.
    RecordBlock(unsigned iSize, int iCount)
        : m_iSize(iSize), m_aBytes(size_t(iSize) * size_t(std::min(iCount, s_iBlockRecords)))
    {
    }
    /// Makes room for n records, all bytes zero.
    char *Clear(int n)
    {
        // The buffer is reused from block to block, so old bytes are wiped first. The count n must
        // not exceed the number of records the constructor made room for.
        std::memset(m_aBytes.data(), 0, size_t(m_iSize) * size_t(n));
        return m_aBytes.data();
    }
    template <class T>
    void Put(int iRecord, unsigned iOffset, const T &t)
    {
        // Copying bytes avoids alignment and aliasing trouble in the char buffer; the caller keeps
        // the offset plus the size of T within one record.
        std::memcpy(m_aBytes.data() + size_t(m_iSize) * size_t(iRecord) + iOffset, &t, sizeof(T));
    }
    template <class T>
    T Get(int iRecord, unsigned iOffset) const
    {
        T t;
        std::memcpy(&t, m_aBytes.data() + size_t(m_iSize) * size_t(iRecord) + iOffset, sizeof(T));
        return t;
    }
    unsigned m_iSize;
    std::vector<char> m_aBytes;
};

} // namespace

// Both kinds of record have the vertex at byte 8, the face at 12 and the side at 16. A saved
// record of 48 bytes continues with four weights from 24 and four bone indices from 40, the
// 32-byte one with a single float at 24. A list of 10000 records passes in blocks of 4096, 4096
// and 1808.
void WeightPainter::SerializeStates(Stream &cStream)
{
    // Must stay the same test as in ExecuteAndInvert, or undo would exchange a different list from
    // the one stored.
    const bool bSaved = IsLive() || m_bFlooded;
    const unsigned iSize = bSaved ? s_iSavedRecordSize : s_iNewSavedRecordSize;
    if (cStream.IsStoring())
    {
        // The stored tool states of the settings file keep no stroke's vertices.
        const int32_t iCount = m_bRecording || m_bHoldsStates ? int32_t(bSaved ? s_aSavedStates.size() : s_aNewSavedStates.size()) : 0;
        cStream.Write(&iCount, sizeof(iCount));
        RecordBlock r(iSize, iCount);
        const SavedVertexState *pSaved = s_aSavedStates.constData();
        const NewSavedVertexState *pNewSaved = s_aNewSavedStates.constData();
        for (int iFirst = 0; iFirst < iCount; iFirst += s_iBlockRecords)
        {
            const int n = std::min(s_iBlockRecords, iCount - iFirst);
            const char *pBytes = r.Clear(n);
            for (int j = 0; j < n; ++j)
            {
                // The cast gives both branches the common base type; only the list in use is
                // indexed, as the other may be shorter.
                const VertexState &s = bSaved ? static_cast<const VertexState &>(pSaved[iFirst + j]) : pNewSaved[iFirst + j];
                r.Put(j, 8, s.m_iVertex);
                r.Put(j, 12, s.m_iFace);
                r.Put(j, 16, s.m_iSide);
                if (bSaved)
                {
                    const MeshBoneData::VertexData &d = pSaved[iFirst + j].m_cRecord;
                    for (unsigned k = 0; k < 4; ++k)
                        r.Put(j, 24 + 4 * k, d.m_aWeights[k]);
                    for (unsigned k = 0; k < 4; ++k)
                        r.Put(j, 40 + k, d.m_aBones[k]);
                }
                else
                    r.Put(j, 24, pNewSaved[iFirst + j].m_fValue);
            }
            cStream.Write(pBytes, uint64_t(iSize) * uint64_t(n));
        }
        return;
    }
    int32_t iCount = 0;
    cStream.Read(&iCount, sizeof(iCount));
    // A negative count would turn into an enormous byte count in the unsigned product below.
    if (iCount < 0)
        iCount = 0;
    // Asked before the list is resized, so that a count the stream cannot hold is reported first:
    // 100 saved records need 4800 bytes.
    cStream.RequireBytes(uint64_t(iCount) * iSize);
    if (bSaved)
        s_aSavedStates.resize(iCount);
    else
        s_aNewSavedStates.resize(iCount);
    RecordBlock r(iSize, iCount);
    for (int iFirst = 0; iFirst < iCount; iFirst += s_iBlockRecords)
    {
        const int n = std::min(s_iBlockRecords, iCount - iFirst);
        cStream.Read(r.Clear(n), uint64_t(iSize) * uint64_t(n));
        for (int j = 0; j < n; ++j)
        {
            VertexState &s = bSaved ? static_cast<VertexState &>(s_aSavedStates[iFirst + j]) : s_aNewSavedStates[iFirst + j];
            // Indices are taken as stored; ExecuteAndInvert compares them with the vertex count
            // before using them.
            s.m_iVertex = r.Get<uint32_t>(j, 8);
            s.m_iFace = r.Get<uint32_t>(j, 12);
            s.m_iSide = r.Get<uint8_t>(j, 16);
            if (bSaved)
            {
                MeshBoneData::VertexData &d = s_aSavedStates[iFirst + j].m_cRecord;
                for (unsigned k = 0; k < 4; ++k)
                    d.m_aWeights[k] = r.Get<float>(j, 24 + 4 * k);
                for (unsigned k = 0; k < 4; ++k)
                    d.m_aBones[k] = r.Get<uint8_t>(j, 40 + k);
            }
            else
                s_aNewSavedStates[iFirst + j].m_fValue = r.Get<float>(j, 24);
        }
    }
    // Lets a replayed record write its exchanged states out again, although no stroke is being
    // recorded.
    m_bHoldsStates = iCount > 0;
}

} // namespace kalvex
