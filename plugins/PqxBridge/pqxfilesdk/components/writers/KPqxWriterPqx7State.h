#pragma once
/// \file KPqxWriterPqx7State.h
/// What every part of the version-7 writer shares during one writer's life: the container
/// being written, the document and scene of the current write, the options, the progress and
/// the records the sections build for each other.

#include "core/string/KString.h"
#include "scene/KPqxNodeMirrorCache.h"
#include "writers/KPqxDocumentClasses.h"
#include "writers/KPqxByteOrderRuns.h"
#include "writers/KPqxModelTailRuns.h"
#include "writers/KPqxPropertyRecordRuns.h"
#include "writers/KPqxObjectTypeTable.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimLayer;
class KPqxDocument;
class KPqxError;
class KPqxGeometry;
class KPqxFile;
class KPqxIO;
class KPqxIOSettings;
class KPqxLayerElement;
class KPqxObject;
class KPqxProgress;
class KPqxScene;
class KPqxSdkManager;
class KPqxWriterPqx7;

/// A shape property the 2011 layout's blend-shape conversion gave a geometry, with what is
/// needed to take it back after the write.
struct KPqxShapeConversion
{
    KPqxGeometry *mGeometry = nullptr;
    KString mPropertyName;
    /// The property was made by the conversion (else only its value was replaced).
    bool mCreatedProperty = false;
    double mPreviousValue = 0.0;
    /// The property had a curve node in the layer before the conversion.
    bool mHadCurveNode = false;
};

/// An object that objects of the written document are instanced from, with the reference name
/// the "References" section gave it.
struct KPqxDocumentReferenceEntry
{
    KPqxObject *mObject = nullptr;
    KString mName;
};
using KPqxDocumentReferenceList = std::vector<KPqxDocumentReferenceEntry>;

/// What the connections section needs of an object whose header the objects section wrote,
/// found while the header was written.
struct KPqxWrittenObject
{
    KPqxDocument *mDocument = nullptr;
    /// The object takes part in no connection (see `KPqxWriterPqx7::IsLeftOutOfConnections`).
    bool mLeftOut = false;
    /// The object has no record of its own to write (see `KPqxWriterPqx7::HasNoOwnConnections`).
    bool mNoOwnConnections = false;
};

/// The objects whose headers one objects section wrote, kept for the connections section,
/// which meets them again: neither the documents' membership nor any connection changes
/// between the two. The records lie one after the other in the order they were first kept;
/// an open-addressed index of ordinals finds an object's record. The index is built by the
/// first lookup (a section that looks nothing up builds none); until then keeping an object
/// only appends its record, and the build folds an object kept again into its first record.
/// The connections section asks for the objects mostly in the order they were written, so a
/// lookup first tries the record after the one last found and reads the records in order.
/// Keeping an object allocates nothing but the arrays' growth.
class KPqxWrittenObjects
{
public:
    struct Record
    {
        /// Null for a record folded into the object's first one.
        const KPqxObject *mObject = nullptr;
        KPqxWrittenObject mWritten;
    };
    void Clear()
    {
        mRecords.clear();
        mIndexed = false;
        mNext = 0;
    }
    bool IsEmpty() const { return mRecords.empty(); }
    /// Makes room for that many objects at once, so that keeping them grows nothing; an empty
    /// set only.
    void Reserve(size_t pObjects)
    {
        if (mRecords.empty())
            mRecords.reserve(pObjects);
    }
    /// Keeps what was found for the object; an object kept again keeps its place in the order
    /// and takes the later record.
    void Put(const KPqxObject *pObject, const KPqxWrittenObject &pWritten)
    {
        if (!pObject)
            return;
        if (!mIndexed) {
            mRecords.push_back({pObject, pWritten});
            return;
        }
        if ((mRecords.size() + 1) * 2 > mIndex.size())
            BuildIndex(mRecords.size() + 1);
        const uint64_t lHash = Hash(pObject);
        uint64_t &lSlot = SlotOf(pObject, lHash);
        if (lSlot) {
            mRecords[size_t(uint32_t(lSlot)) - 1].mWritten = pWritten;
            return;
        }
        mRecords.push_back({pObject, pWritten});
        lSlot = (lHash << 32) | uint64_t(mRecords.size());
    }
    /// Keeps the records, none of a null object, in their order as `Put` would one by one, and
    /// empties the list; into an empty set the list's memory is taken over (the set's own goes
    /// to the list).
    void PutAll(std::vector<Record> &ioRecords)
    {
        if (mRecords.empty() && !mIndexed) {
            mRecords.swap(ioRecords);
        } else {
            for (const Record &lRecord : ioRecords)
                Put(lRecord.mObject, lRecord.mWritten);
        }
        ioRecords.clear();
    }
    /// Asks ahead for the memory of the index slot where the object would be found.
    void Prefetch(const KPqxObject *pObject) const
    {
        if (mIndexed)
            __builtin_prefetch(&mIndex[Start(Hash(pObject)) & (mIndex.size() - 1)]);
    }
    /// What was kept for the object; null when it was not written.
    const KPqxWrittenObject *Find(const KPqxObject *pObject) const
    {
        if (mRecords.empty() || !pObject)
            return nullptr;
        if (!mIndexed)
            const_cast<KPqxWrittenObjects *>(this)->BuildIndex(mRecords.size());
        // Each object has one live record: the one after the last found is the object's own
        // when it holds the object.
        if (mNext < mRecords.size() && mRecords[mNext].mObject == pObject)
            return &mRecords[mNext++].mWritten;
        const uint64_t lSlot = const_cast<KPqxWrittenObjects *>(this)->SlotOf(pObject, Hash(pObject));
        if (!lSlot)
            return nullptr;
        mNext = size_t(uint32_t(lSlot));
        return &mRecords[mNext - 1].mWritten;
    }

private:
    /// The low half of an index slot is the record's ordinal plus one (0: an empty slot), the
    /// high half the low half of the object's hash, compared before the record is read.
    static uint64_t Hash(const KPqxObject *pObject)
    {
        uint64_t lHash = uint64_t(reinterpret_cast<uintptr_t>(pObject));
        return (lHash ^ (lHash >> 29)) * 0x9E3779B97F4A7C15ull;
    }
    static size_t Start(uint64_t pHash) { return size_t(pHash >> 32); }
    /// The object's index slot, or the empty one where it would go.
    uint64_t &SlotOf(const KPqxObject *pObject, uint64_t pHash)
    {
        const size_t lMask = mIndex.size() - 1;
        const uint32_t lTag = uint32_t(pHash);
        for (size_t i = Start(pHash) & lMask;; i = (i + 1) & lMask) {
            uint64_t &lSlot = mIndex[i];
            if (!lSlot || (uint32_t(lSlot >> 32) == lTag && mRecords[size_t(uint32_t(lSlot)) - 1].mObject == pObject))
                return lSlot;
        }
    }
    /// Indexes the records anew in an index for at least that many objects. A record of an
    /// object met before hands its values to the first record and is emptied.
    void BuildIndex(size_t pObjects)
    {
        size_t lSlots = 1024;
        while (lSlots < pObjects * 2 + 2)
            lSlots *= 2;
        mIndex.assign(std::max(lSlots, mIndex.size()), 0);
        const size_t lMask = mIndex.size() - 1;
        constexpr size_t kSlotDistance = 16;
        for (size_t i = 0; i < mRecords.size(); ++i) {
            if (i + kSlotDistance < mRecords.size())
                __builtin_prefetch(&mIndex[Start(Hash(mRecords[i + kSlotDistance].mObject)) & lMask]);
            Record &lRecord = mRecords[i];
            if (!lRecord.mObject)
                continue;
            const uint64_t lHash = Hash(lRecord.mObject);
            uint64_t &lSlot = SlotOf(lRecord.mObject, lHash);
            if (lSlot) {
                mRecords[size_t(uint32_t(lSlot)) - 1].mWritten = lRecord.mWritten;
                lRecord.mObject = nullptr;
            } else {
                lSlot = (lHash << 32) | uint64_t(i + 1);
            }
        }
        mIndexed = true;
    }
    std::vector<Record> mRecords;
    std::vector<uint64_t> mIndex;
    /// The index holds every record.
    bool mIndexed = false;
    /// The record after the one the last lookup found.
    mutable size_t mNext = 0;
};

/// The object's sources of the class as `KPqxSourceObjectsOfClass` gives them, in the same
/// order; when the root's view of the class exists, its records and their pages are asked
/// for a few places ahead of the one read, so that a long list (the members of a large
/// document) waits for many of them at once.
void KPqxPqx7SourceObjectsOfClass(const KPqxObject &pObject, const KPqxClassId &pClassId,
                                  KPqxArray<KPqxObject *> &outObjects);

struct KPqxWriterPqx7State
{
    /// The container being written; owned (made by `FileCreate`, ended by `FileClose`).
    /// `WriteBody` puts a caller's file in its place for the duration of one call.
    KPqxFile *mFile = nullptr;
    KPqxSdkManager *mManager = nullptr;
    /// The exporter that created the writer; not owned.
    KPqxIO *mExporter = nullptr;
    KPqxWriterPqx7 *mWriter = nullptr;
    /// The owning writer's error holder.
    KPqxError *mError = nullptr;
    /// Made anew, empty, by each `WriteBody`; filled by the "References" section.
    std::unique_ptr<KPqxDocumentReferenceList> mDocumentReferences;
    /// 0 text, 1 binary, 2 binary with an enciphered body.
    int mVariant = 1;
    KPqxIOSettings *mIOSettings = nullptr;
    /// The temporary document "Externals" while external objects are collapsed.
    KPqxDocument *mExternalsDocument = nullptr;
    KPqxObjectTypeTable mObjectTypeTable;
    /// Which classes the documents' members belong to, kept while `WriteBody` writes sections.
    KPqxDocumentClasses mDocumentClasses;
    /// The document being written when it is a scene, else null.
    KPqxScene *mScene = nullptr;
    KPqxDocument *mDocument = nullptr;
    KPqxProgress *mProgress = nullptr;
    /// While set, writing an object's properties does not advance the progress.
    bool mWritingDefinitions = true;
    /// The class page's records of the nodes' pivot and limit properties, kept while the
    /// objects section writes its blocks (no class page changes meanwhile).
    KPqxNodeMirrorCache mNodeMirrors;
    /// The node blocks' last fields, recorded once for each combination of their values.
    KPqxModelTailRuns mModelTails;
    /// The connection record between two objects, its identities patched in.
    KPqxByteOrderRuns mObjectConnections;
    /// The "Version" field of node blocks.
    KPqxByteOrderRuns mModelVersion;
    /// The "P" records of template properties, recorded once each.
    KPqxPropertyRecordRuns mPropertyRuns;
    /// False while `WriteBody` knows that no object of the written tree is instanced from
    /// another: the sections then skip their search for instances.
    bool mHasInstances = true;
    /// Filled by the object headers of one objects section, read by the connections after it.
    KPqxWrittenObjects mWrittenObjects;
    /// Where an object's name after its class's prefix is put together for its header.
    std::string mNameBuffer;
    /// Set from the progress reporter; every object loop stops once it is set.
    bool mCancelled = false;
    /// Objects moved into the externals document, with the document each came from.
    std::map<KPqxObject *, KPqxDocument *> mMovedObjects;
    /// The outside documents and their proxies below the externals document.
    std::map<KPqxDocument *, KPqxDocument *> mExternalDocuments;
    /// The name the created file is moved to when it closes cleanly (the container is written
    /// under its temporary name meanwhile); empty when the file is written under its own name.
    KString mSafeSaveName;
    /// For the time of a "PQX201100" write: the shapes converted in this layer, and the objects
    /// the conversion marked to be skipped (those not marked before), unmarked afterwards.
    KPqxAnimLayer *mShapeLayer = nullptr;
    std::vector<KPqxShapeConversion> mShapeConversions;
    std::vector<KPqxObject *> mSkippedForVersion;
    /// The layer elements of the geometry being written that got a field, with their number.
    std::map<const KPqxLayerElement *, int> mWrittenElements;
    /// The fields of node blocks after their headers, recorded once for each shape of block.
    KPqxModelBodyRuns mModelBodies;
};

} // namespace pqxsdk_2012_0
