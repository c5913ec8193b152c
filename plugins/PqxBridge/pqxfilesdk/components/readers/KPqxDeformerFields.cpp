/*
 * Turns the fields of deformer records into skins, clusters, blend shape channels and cache file
 * names. The list and matrix readers go through PqxReadNumbers, which hides whether the file holds
 * one array value or single values. Index lists are read first and set the size of the target, and
 * weights are then copied over as many entries as both sides have. Cluster matrices depend on each
 * other: the link matrix must be known before the transform and the associate matrix can be stored
 * as products with it.
 */
#include "readers/KPqxDeformerFields.h"

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "readers/KPqxNativeReadSteps.h"
#include "scene/KPqxCache.h"
#include "system/KPqxFilePaths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

/// An array value: lower-case type codes in binary, 'a' in text.
bool PqxIsArrayCode(char pCode)
{
    return pCode >= 'a' && pCode <= 'z';
}

/// The number as the element type; a floating value outside the range of an integer type
/// gives 0.
template <typename T, typename S>
T PqxNumber(S pValue)
{
    // The range test is negated so that NaN, which fails both comparisons, also gives 0. For int,
    // a double of 3e9 gives 0 and 2.9 is cut to 2.
    if constexpr (std::is_integral_v<T> && std::is_floating_point_v<S>) {
        if (!(pValue >= S(std::numeric_limits<T>::min()) && pValue <= S(std::numeric_limits<T>::max())))
            return T(0);
    }
    return static_cast<T>(pValue);
}

/// The elements of an array value; they may lie unaligned in the file's bytes, so each is
/// copied out bytewise.
template <typename T, typename S>
void PqxAppend(std::vector<T> &pOut, const S *pItems, int pCount)
{
    const unsigned char *lBytes = reinterpret_cast<const unsigned char *>(pItems);
    // A negative count adds nothing to the reservation, and the loop below then copies nothing.
    pOut.reserve(pOut.size() + size_t(pCount > 0 ? pCount : 0));
    for (int i = 0; i < pCount; ++i) {
        S lItem;
        std::memcpy(&lItem, lBytes + size_t(i) * sizeof(S), sizeof(S));
        pOut.push_back(PqxNumber<T>(lItem));
    }
}

// An empty field gives an empty list. Otherwise the type code of the next value decides: an array
// code fetches the whole list in one call, any other code reads value by value until none remain.
template <typename T>
std::vector<T> PqxReadNumbers(KPqxFile &pFile)
{
    std::vector<T> lNumbers;
    if (pFile.FieldReadGetRemain() <= 0)
        return lNumbers;
    const char lCode = pFile.FieldReadGetType();
    if (PqxIsArrayCode(lCode)) {
        // One array value holds the numbers; its elements are in memory already.
        int lCount = 0;
        // Each binary code uses the accessor of its own element type and converts afterwards, so a
        // list wanted as double is also read when it was stored as float or integer.
        switch (lCode) {
        case 'd': {
            const double *lItems = pFile.FieldReadDoubleArray(lCount);
            PqxAppend(lNumbers, lItems, lCount);
            break;
        }
        case 'f': {
            const float *lItems = pFile.FieldReadFloatArray(lCount);
            PqxAppend(lNumbers, lItems, lCount);
            break;
        }
        case 'i': {
            const int32_t *lItems = pFile.FieldReadIntArray(lCount);
            PqxAppend(lNumbers, lItems, lCount);
            break;
        }
        case 'l': {
            const int64_t *lItems = pFile.FieldReadLongArray(lCount);
            PqxAppend(lNumbers, lItems, lCount);
            break;
        }
        default: {
            // Text arrays take any element type.
            const T *lItems = pFile.FieldReadArray(lCount, static_cast<const T *>(nullptr));
            PqxAppend(lNumbers, lItems, lCount);
            break;
        }
        }
        return lNumbers;
    }
    lNumbers.reserve(size_t(pFile.FieldReadGetRemain()));
    // The remaining count both sizes the list and ends the loop. The callers here ask for int or
    // double, so whatever is not int is read as double.
    while (pFile.FieldReadGetRemain() > 0) {
        if constexpr (std::is_same_v<T, int>)
            lNumbers.push_back(pFile.FieldReadInt());
        else
            lNumbers.push_back(pFile.FieldReadDouble());
    }
    return lNumbers;
}

/// The numbers of the named field; none when it is absent.
template <typename T>
std::vector<T> PqxReadNumbersField(KPqxFile &pFile, const char *pName, bool *outPresent = nullptr)
{
    // The presence flag lets a caller tell an absent field from a present one without numbers, as
    // both give an empty list.
    std::vector<T> lNumbers;
    const bool lPresent = pFile.FieldReadBegin(pName);
    if (lPresent) {
        lNumbers = PqxReadNumbers<T>(pFile);
        pFile.FieldReadEnd();
    }
    if (outPresent)
        *outPresent = lPresent;
    return lNumbers;
}

/// The weights copied over the first of the count entries; the rest stay 0.
void PqxCopyWeights(double *pWeights, int pCount, const std::vector<double> &pRead)
{
    if (!pWeights)
        return;
    // The shorter side rules: 5 entries with 3 weights read copies 3, and 3 entries with 5 weights
    // read also copies 3 and drops the last two.
    const int lCopied = std::min(pCount, int(pRead.size()));
    std::copy(pRead.begin(), pRead.begin() + lCopied, pWeights);
}

// Copies the sixteen values unchanged, last column included; nothing is forced into affine form
// here.
KPqxAffineMatrix PqxAffine(const KPqxMatrix &pMatrix)
{
    KPqxAffineMatrix lAffine;
    std::copy(pMatrix.Buffer(), pMatrix.Buffer() + 16, lAffine.Buffer());
    return lAffine;
}

/// a x b over all sixteen values.
KPqxAffineMatrix PqxProduct(const KPqxMatrix &a, const KPqxMatrix &b)
{
    return PqxAffine(KPqxMatrix::Product(a, b));
}

/// a x b with the last column of both taken as 0, 0, 0, 1.
KPqxAffineMatrix PqxAffineProduct(const KPqxMatrix &a, const KPqxMatrix &b)
{
    KPqxAffineMatrix lResult;
    // The affine product applies its second operand first: b's rows go through a.
    KPqxAffineMatrix::Multiply(lResult, PqxAffine(b), PqxAffine(a));
    for (int r = 0; r < 3; ++r)
        lResult[r][3] = 0.0;
    lResult[3][3] = 1.0;
    return lResult;
}

void PqxReadModeAndUserData(KPqxFile &pFile, KPqxCluster &pCluster)
{
    pCluster.SetLinkMode(KPqxCluster::ELinkMode(KPqxDeformerFields::LinkModeOf(
        pFile.FieldReadStringField("Mode").BufferConst())));
    if (pFile.FieldReadBegin("UserData")) {
        // The two values are read in separate statements because they must be taken in file order,
        // id before data, and C++ does not fix the order in which call arguments are evaluated.
        const KString lId = pFile.FieldReadString();
        const KString lData = pFile.FieldReadString();
        pCluster.SetUserData(lId, lData);
        pFile.FieldReadEnd();
    }
}

void PqxReadClusterLists(KPqxFile &pFile, KPqxCluster &pCluster)
{
    const std::vector<int> lIndices = PqxReadNumbersField<int>(pFile, "Indexes");
    const int lCount = int(lIndices.size());
    // The count is set for an empty list too, so an absent "Indexes" field asks for 0 entries; the
    // weights are then not read.
    pCluster.SetControlPointIWCount(lCount);
    // The count is read back because the copy below writes lCount entries straight into the
    // cluster's own array, which must have that size.
    if (lCount == 0 || pCluster.GetControlPointIndicesCount() != lCount)
        return;
    std::copy(lIndices.begin(), lIndices.end(), pCluster.GetControlPointIndices());
    PqxCopyWeights(pCluster.GetControlPointWeights(), lCount, PqxReadNumbersField<double>(pFile, "Weights"));
}

/// "AssociateModel" (its first value the model's name when asked) with the "Transform" of its
/// block stored as A x L, then "TransformParent".
void PqxReadAssociateAndParent(KPqxFile &pFile, KPqxCluster &pCluster, const KPqxMatrix &pLink, bool pWithName)
{
    if (pFile.FieldReadBegin("AssociateModel")) {
        if (pWithName)
            pCluster.SetAssociateModelName(pFile.FieldReadString());
        if (pFile.FieldHasBlock()) {
            if (pFile.FieldReadBlockBegin()) {
                KPqxMatrix lAssociate;
                if (KPqxDeformerFields::ReadMatrixField(pFile, "Transform", lAssociate))
                    pCluster.SetTransformAssociateModelMatrix(PqxProduct(lAssociate, pLink));
            }
            pFile.FieldReadBlockEnd();
        }
        pFile.FieldReadEnd();
    }
    // Without "TransformParent" the cluster's parent matrix is left as it was.
    KPqxMatrix lParent;
    if (KPqxDeformerFields::ReadMatrixField(pFile, "TransformParent", lParent))
        pCluster.SetTransformParentMatrix(PqxAffine(lParent));
}

// A null text compares as empty text and so matches none of the keywords used here.
bool PqxEqualNoCase(const char *pText, const char *pKeyword)
{
    return KPqxCompareNoCase(pText ? pText : "", pKeyword) == 0;
}

} // namespace

// ReadSkinBlend casts the result straight to ESkinningType, so these numbers have to agree with
// that enum. The same holds for LinkModeOf and ELinkMode.
int KPqxDeformerFields::SkinningTypeOf(const char *pText)
{
    if (PqxEqualNoCase(pText, "Linear"))
        return 1;
    if (PqxEqualNoCase(pText, "DualQuaternion"))
        return 2;
    if (PqxEqualNoCase(pText, "Blend"))
        return 3;
    return 0;
}

int KPqxDeformerFields::LinkModeOf(const char *pText)
{
    if (PqxEqualNoCase(pText, "Additive"))
        return 1;
    if (PqxEqualNoCase(pText, "Total1"))
        return 2;
    return 0;
}

std::vector<int> KPqxDeformerFields::ReadInts(KPqxFile &pFile)
{
    return PqxReadNumbers<int>(pFile);
}

std::vector<double> KPqxDeformerFields::ReadDoubles(KPqxFile &pFile)
{
    return PqxReadNumbers<double>(pFile);
}

bool KPqxDeformerFields::ReadMatrixField(KPqxFile &pFile, const char *pName, KPqxMatrix &ioMatrix)
{
    bool lPresent = false;
    const std::vector<double> lValues = PqxReadNumbersField<double>(pFile, pName, &lPresent);
    if (!lPresent)
        return false;
    double *lCells = ioMatrix.Buffer();
    // A field with 3 numbers fills cells 0 to 2 and clears the other 13; one with 20 numbers loses
    // the last four. A present but empty field clears the whole matrix, diagonal included.
    for (size_t i = 0; i < 16; ++i)
        lCells[i] = i < lValues.size() ? lValues[i] : 0.0;
    return true;
}

void KPqxDeformerFields::ReadSkinBlend(KPqxFile &pFile, KPqxSkin &pSkin)
{
    pSkin.SetSkinningType(KPqxSkin::ESkinningType(SkinningTypeOf(pFile.FieldReadStringField("SkinningType").BufferConst())));
    // The index and blend weight lists are read for the blend type alone; for the other types the
    // skin's lists are not touched.
    if (pSkin.GetSkinningType() != KPqxSkin::eBlend)
        return;
    const std::vector<int> lIndices = PqxReadNumbersField<int>(pFile, "Indexes");
    const int lCount = int(lIndices.size());
    pSkin.SetControlPointIWCount(lCount);
    if (lCount == 0 || pSkin.GetControlPointIndicesCount() != lCount)
        return;
    std::copy(lIndices.begin(), lIndices.end(), pSkin.GetControlPointIndices());
    PqxCopyWeights(pSkin.GetControlPointBlendWeights(), lCount, PqxReadNumbersField<double>(pFile, "BlendWeights"));
}

// The link matrix is read before anything is multiplied, because both the transform and the
// associate matrix need it. An absent matrix field leaves its default-constructed matrix in the
// product, and the link matrix is stored either way.
void KPqxDeformerFields::ReadClusterFields(KPqxFile &pFile, KPqxCluster &pCluster)
{
    PqxReadModeAndUserData(pFile, pCluster);
    PqxReadClusterLists(pFile, pCluster);
    KPqxMatrix lTransform;
    ReadMatrixField(pFile, "Transform", lTransform);
    KPqxMatrix lLink;
    ReadMatrixField(pFile, "TransformLink", lLink);
    pCluster.SetTransformMatrix(PqxProduct(lTransform, lLink));
    pCluster.SetTransformLinkMatrix(PqxAffine(lLink));
    PqxReadAssociateAndParent(pFile, pCluster, lLink, false);
}

void KPqxDeformerFields::ReadLinkField(KPqxFile &pFile, KPqxCluster &pCluster)
{
    pCluster.SetLinkName(pFile.FieldReadString());
    if (!pFile.FieldHasBlock())
        return;
    if (pFile.FieldReadBlockBegin()) {
        PqxReadModeAndUserData(pFile, pCluster);
        PqxReadClusterLists(pFile, pCluster);
        KPqxMatrix lTransform;
        ReadMatrixField(pFile, "Transform", lTransform);
        pCluster.SetTransformMatrix(PqxAffine(lTransform));
        KPqxMatrix lLink;
        // Unlike in ReadClusterFields, the link matrix is stored only when its field is present;
        // the product below uses lLink in both cases.
        if (ReadMatrixField(pFile, "TransformLink", lLink))
            pCluster.SetTransformLinkMatrix(PqxAffine(lLink));
        // This replaces the plain transform set above. The product fixes the last column, where
        // ReadClusterFields multiplies all sixteen values.
        pCluster.SetTransformMatrix(PqxAffineProduct(lTransform, lLink));
        PqxReadAssociateAndParent(pFile, pCluster, lLink, true);
    }
    pFile.FieldReadBlockEnd();
}

void KPqxDeformerFields::ReadGeometryLinkFields(KPqxFile &pFile, KPqxSdkManager &pManager,
                                                const KPqxIOSettings *pSettings, KPqxGeometry &pGeometry)
{
    if (!KPqxNativeReadSteps::Option(pSettings, cLinkKey))
        return;
    // The clusters join the geometry's first skin: clusters outside every skin would never
    // deform it.
    KPqxSkin *lSkin = KPqxCast<KPqxSkin>(pGeometry.GetDeformer(0, KPqxDeformer::eSkin));
    // The skin is made at the first "Link", so a geometry without such fields gets no empty skin.
    while (pFile.FieldReadBegin("Link")) {
        if (KPqxCluster *lCluster = KPqxCluster::Create(&pManager, "")) {
            ReadLinkField(pFile, *lCluster);
            if (!lSkin) {
                lSkin = KPqxSkin::Create(&pManager, "");
                // A negative result means the geometry did not take the skin. It is destroyed and
                // the pointer cleared, so the next "Link" tries again with a new one.
                if (lSkin && pGeometry.AddDeformer(lSkin) < 0) {
                    lSkin->Destroy();
                    lSkin = nullptr;
                }
            }
            if (lSkin)
                lSkin->AddCluster(lCluster);
        }
        pFile.FieldReadEnd();
    }
}

void KPqxDeformerFields::ReadFullWeights(KPqxFile &pFile, KPqxBlendShapeChannel &pChannel)
{
    bool lPresent = false;
    const std::vector<double> lWeights = PqxReadNumbersField<double>(pFile, "FullWeights", &lPresent);
    if (!lPresent)
        return;
    // A present but empty field sets the count to 0, while an absent one leaves the channel alone.
    pChannel.SetFullWeightsCount(int(lWeights.size()));
    // The weights are copied only when the channel has an array and reports the requested count,
    // since the copy writes that many entries.
    if (double *lStored = pChannel.GetTargetShapeFullWeights(); lStored && pChannel.GetFullWeightsCount() == int(lWeights.size()))
        std::copy(lWeights.begin(), lWeights.end(), lStored);
}

void KPqxDeformerFields::ResolveCacheFileName(KPqxFile &pFile, KPqxCache &pCache)
{
    KString lRelative;
    KString lAbsolute;
    pCache.GetCacheFileName(lRelative, lAbsolute);
    // An absolute name that exists wins, and the relative name is then not tried.
    if (KPqxFileExist(lAbsolute.BufferConst()))
        return;
    // The folder of the file being read, the current one for a file read from memory.
    const KString lBase = KPqxMakeAbsolutePath(pFile.GetFullFilePath(""));
    if (lRelative.IsEmpty())
        return;
    // For a file read from /scenes, the relative name cache/a.xml gives the candidate
    // /scenes/cache/a.xml. If no file is there, both stored names stay as they were read.
    const KString lCandidate = KPqxJoinPath(lBase.BufferConst(), lRelative.BufferConst());
    if (KPqxFileExist(lCandidate.BufferConst()))
        pCache.SetCacheFileName(lRelative.BufferConst(), lCandidate.BufferConst());
}

} // namespace pqxsdk_2012_0
