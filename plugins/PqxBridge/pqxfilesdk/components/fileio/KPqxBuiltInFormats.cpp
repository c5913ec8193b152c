// The built-in formats: their registration, info callbacks and create callbacks.
#include "fileio/KPqxBuiltInFormats.h"

#include "3ds/KPqx3dsFormat.h"
#include "collada/KPqxColladaFormat.h"
#include "core/memory/KPqxMemory.h"
#include "dxf/KPqxDxfFormat.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxNativeReaderChoice.h"
#include "motion/KPqxAsfFormat.h"
#include "motion/KPqxBvhFormat.h"
#include "motion/KPqxC3dFormat.h"
#include "motion/KPqxHtrFormat.h"
#include "motion/KPqxMcdAoaFormat.h"
#include "motion/KPqxTrcFormat.h"
#include "motion/amc/KPqxAmcFormat.h"
#include "obj/KPqxObjFormat.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "writers/KPqxWriterPqx6.h"
#include "writers/KPqxWriterPqx7.h"

namespace pqxsdk_2012_0 {

namespace {

// The info callbacks answer with untyped pointers, so the native flag is handed out by address and
// needs static storage. Formats that are not native answer the same request with null.
const bool cBuiltInNative = true;

/// The lists of a batch of one format.
const void *SingleFormatInfo(int pRequest, const char *const *pExtensions, const char *const *pDescriptions)
{
    // Requests other than these two, such as those for versions or the native flag, give null.
    if (pRequest == eInfoExtensions)
        return pExtensions;
    return pRequest == eInfoDescriptions ? pDescriptions : nullptr;
}

/// The lists of a native writer batch: its three encodings, and per position the batch's
/// version ids, descriptions and labels.
struct NativeWriterBatch
{
    const char *const *mDescriptions;
    // These three lists run in parallel: entry i of each describes the same version, and each list
    // ends with null. A version added to one has to be added to the others at the same place.
    const char *const *mVersions;
    const char *const *mVersionTexts;
    const char *const *mVersionLabels;
};

// The same extension stands once per encoding, so that entry i here pairs with entry i of the
// batch's descriptions and with sub index i of the create callbacks.
const char *const cNativeExtensions[] = {"pqx", "pqx", "pqx", nullptr};

// The extensions, descriptions and native flag are answered whatever the index is. The version
// lists need an index from 0 to 2, yet are the same for all three encodings; any other index gives
// null.
const void *NativeWriterBatchInfo(const NativeWriterBatch &pBatch, int pRequest, int pIndex)
{
    const bool lPosition = pIndex >= 0 && pIndex <= 2;
    switch (pRequest) {
    case eInfoExtensions:
        return cNativeExtensions;
    case eInfoDescriptions:
        return pBatch.mDescriptions;
    case eInfoVersions:
        return lPosition ? pBatch.mVersions : nullptr;
    case eInfoVersionTexts:
        return lPosition ? pBatch.mVersionTexts : nullptr;
    case eInfoVersionLabels:
        return lPosition ? pBatch.mVersionLabels : nullptr;
    case eInfoNativeFormat:
        return &cBuiltInNative;
    default:
        return nullptr;
    }
}

const char *const cPqx7Descriptions[] = {"PQX binary (*.pqx)", "PQX ascii (*.pqx)", "PQX encrypted (*.pqx)",
                                         nullptr};
// The number of versions is independent of the number of encodings: this batch has two versions
// for its three positions, and the null entry marks where the list ends.
const char *const cPqx7Versions[] = {"PQX201200", "PQX201100", nullptr};
const char *const cPqx7VersionTexts[] = {"Compatible with Orvantis 2012 applications and 2012 PQX plug-ins",
                                         "Compatible with Orvantis 2011 applications and 2011 PQX plug-ins", nullptr};
const char *const cPqx7VersionLabels[] = {"PQX 2012", "PQX 2011", nullptr};
const NativeWriterBatch cPqx7Batch = {cPqx7Descriptions, cPqx7Versions, cPqx7VersionTexts, cPqx7VersionLabels};

const char *const cPqx6Descriptions[] = {"PQX 6.0 binary (*.pqx)", "PQX 6.0 ascii (*.pqx)",
                                         "PQX 6.0 encrypted (*.pqx)", nullptr};
const char *const cPqx6Versions[] = {"PQX201000", "PQX200900", "PQX200611", nullptr};
const char *const cPqx6VersionTexts[] = {
    "Compatible with Orvantis 2010 applications, 2010 PQX plug-ins and Kinetrix 2009",
    "Compatible with Orvantis 2009 applications and 2009 PQX plug-ins",
    "Compatible with Orvantis 2006 PQX plug-ins and Kinetrix 7.5, 7.0, 6.0", nullptr};
const char *const cPqx6VersionLabels[] = {"PQX 2010", "PQX 2009", "PQX 2006", nullptr};
const NativeWriterBatch cPqx6Batch = {cPqx6Descriptions, cPqx6Versions, cPqx6VersionTexts, cPqx6VersionLabels};

/// The file modes of positions 0, 1 and 2 of a native writer batch.
const int cNativeFileModes[] = {KPqxWriterPqx6::eBinary, KPqxWriterPqx6::eASCII, KPqxWriterPqx6::eEncrypted};

// Guards the lookup in `cNativeFileModes`, which has exactly three entries; the create callbacks
// call this before indexing it.
bool NativeSubIndex(int pSubIndex)
{
    return pSubIndex >= 0 && pSubIndex <= 2;
}

/// A reader (writer) of a non-native format, built with (manager, id) and the further
/// constructor arguments (the AOA and MCD variant), given the importer's (exporter's) settings.
template <typename Reader, auto... Arguments>
KPqxReader *FormatReaderCreate(KPqxSdkManager &pManager, KPqxImporter &pImporter, int, int pReaderId)
{
    // The further arguments are fixed at compile time, so each instantiation is a plain function
    // that fits the registration tables: `FormatReaderCreate<KPqxReaderMcd, false>` builds the
    // reader with (manager, id, false). A null result skips the settings and goes back to the
    // caller.
    Reader *lReader = KPqxNew<Reader>(pManager, pReaderId, Arguments...);
    if (lReader)
        lReader->SetIOSettings(pImporter.GetIOSettings());
    return lReader;
}

// The sub index stays unnamed because a batch of one format has a single position, leaving nothing
// to choose.
template <typename Writer, auto... Arguments>
KPqxWriter *FormatWriterCreate(KPqxSdkManager &pManager, KPqxExporter &pExporter, int, int pWriterId)
{
    Writer *lWriter = KPqxNew<Writer>(pManager, pWriterId, Arguments...);
    if (lWriter)
        lWriter->SetIOSettings(pExporter.GetIOSettings());
    return lWriter;
}

// Defines an info callback for one format with one extension. The lists are static since the
// callback returns pointers to them that are used after it has returned; the index is ignored.
#define PQX_FORMAT_INFO(Name, Extension, Description)                                                                  \
    const void *Name(int pRequest, int)                                                                                \
    {                                                                                                                  \
        static const char *const sExtensions[] = {Extension, nullptr};                                                 \
        static const char *const sDescriptions[] = {Description, nullptr};                                            \
        return SingleFormatInfo(pRequest, sExtensions, sDescriptions);                                                 \
    }
PQX_FORMAT_INFO(BvhFormatInfo, "bvh", "Biovision BVH (*.bvh)")
PQX_FORMAT_INFO(HtrFormatInfo, "htr", "Motion Analysis HTR (*.htr)")
PQX_FORMAT_INFO(TrcFormatInfo, "trc", "Motion Analysis TRC (*.trc)")
PQX_FORMAT_INFO(AsfFormatInfo, "asf", "Acclaim ASF (*.asf)")
PQX_FORMAT_INFO(AmcFormatInfo, "amc", "Acclaim AMC (*.amc)")
PQX_FORMAT_INFO(C3dFormatInfo, "c3d", "Vicon C3D (*.c3d)")
PQX_FORMAT_INFO(AoaFormatInfo, "aoa", "Adaptive Optics AOA (*.aoa)")
PQX_FORMAT_INFO(McdFormatInfo, "mcd", "Superfluo MCD (*.mcd)")

} // namespace

// These four stand after the end of the unnamed namespace and so have external linkage, while the
// motion formats' callbacks above can be named only in this source. The macro has to stay defined
// until the last of them.
PQX_FORMAT_INFO(DxfFormatInfo, "dxf", "Draftora DXF (*.dxf)")
PQX_FORMAT_INFO(ObjFormatInfo, "obj", "Vorlane OBJ (*.obj)")
PQX_FORMAT_INFO(Q3dsFormatInfo, "3ds", "Quadrel Studio 3DS (*.3ds)")
PQX_FORMAT_INFO(ColladaFormatInfo, "dae", "Collada DAE (*.dae)")
#undef PQX_FORMAT_INFO

const void *NativeReaderInfo(int pRequest, int)
{
    static const char *const sExtensions[] = {"pqx", nullptr};
    static const char *const sDescriptions[] = {"PQX (*.pqx)", nullptr};
    // Answered first, because the shared helper gives null for this request and the format would
    // then not count as native.
    if (pRequest == eInfoNativeFormat)
        return &cBuiltInNative;
    return SingleFormatInfo(pRequest, sExtensions, sDescriptions);
}

const void *Pqx7WriterInfo(int pRequest, int pIndex)
{
    return NativeWriterBatchInfo(cPqx7Batch, pRequest, pIndex);
}

const void *Pqx6WriterInfo(int pRequest, int pIndex)
{
    return NativeWriterBatchInfo(cPqx6Batch, pRequest, pIndex);
}

// One registration covers three reader classes: which of them is built is settled per importer
// when the reader is created, not at registration. The sub index plays no part.
KPqxReader *NativeReaderCreate(KPqxSdkManager &pManager, KPqxImporter &pImporter, int, int pReaderId)
{
    return ChooseNativeReader<KPqxReaderNative5, KPqxReaderNative6, KPqxReaderNative7>(pManager, pImporter, pReaderId);
}

// The sub index picks the encoding in the order of the batch's descriptions: 0 binary, 1 ascii, 2
// encrypted. Any other value gives null before anything is allocated. The mode goes straight into
// the constructor.
KPqxWriter *Pqx7WriterCreate(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pSubIndex, int pWriterId)
{
    if (!NativeSubIndex(pSubIndex))
        return nullptr;
    return KPqxNew<KPqxWriterPqx7>(pManager, &pExporter, cNativeFileModes[pSubIndex], pWriterId);
}

KPqxWriter *Pqx6WriterCreate(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pSubIndex, int pWriterId)
{
    if (!NativeSubIndex(pSubIndex))
        return nullptr;
    // Unlike the writer for PQX 7, this one takes its mode through a setter after construction,
    // hence the null check before the call. The mode constants of this class serve both writers.
    KPqxWriterPqx6 *lWriter = KPqxNew<KPqxWriterPqx6>(pManager, pExporter, pWriterId);
    if (lWriter)
        lWriter->SetFileMode(cNativeFileModes[pSubIndex]);
    return lWriter;
}

// Readers that `RegisterBuiltInFormats` does not add. Each row joins the create callback, the info
// callback and the options filler of one format, so they must be changed together. The declared
// count fixes the size: too many rows do not compile, while too few leave rows of null pointers at
// the end. AOA and MCD share one reader class and differ only in the constant given to it.
const KPqxReaderRegistration cPqxUnregisteredReaders[cPqxUnregisteredReaderCount] = {
    {FormatReaderCreate<KPqxReaderBvh>, BvhFormatInfo, BvhImportOptionsFiller},
    {FormatReaderCreate<KPqxReaderHtr>, HtrFormatInfo, HtrImportOptionsFiller},
    {FormatReaderCreate<KPqxReaderTrc>, TrcFormatInfo, TrcImportOptionsFiller},
    {FormatReaderCreate<KPqxReaderAsf>, AsfFormatInfo, AsfImportOptionsFiller},
    {FormatReaderCreate<KPqxReaderAmc>, AmcFormatInfo, AmcImportOptionsFiller},
    {FormatReaderCreate<KPqxReaderC3d>, C3dFormatInfo, MotionBaseImportOptionsFiller},
    {FormatReaderCreate<KPqxReaderMcd, false>, AoaFormatInfo, MotionBaseImportOptionsFiller},
    {FormatReaderCreate<KPqxReaderMcd, true>, McdFormatInfo, MotionBaseImportOptionsFiller},
};

// One row more than the readers have: 3DS gets its reader registered below but not its writer, so
// the writer stands here. The rules for rows and count are those of the reader table.
const KPqxWriterRegistration cPqxUnregisteredWriters[cPqxUnregisteredWriterCount] = {
    {FormatWriterCreate<KPqxWriter3ds>, Q3dsFormatInfo, Q3dsExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterBvh>, BvhFormatInfo, BvhExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterHtr>, HtrFormatInfo, HtrExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterTrc>, TrcFormatInfo, TrcExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterAsf>, AsfFormatInfo, AsfExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterAmc>, AmcFormatInfo, AmcExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterC3d>, C3dFormatInfo, MotionBaseExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterMcd, false>, AoaFormatInfo, MotionBaseExportOptionsFiller},
    {FormatWriterCreate<KPqxWriterMcd, true>, McdFormatInfo, MotionBaseExportOptionsFiller},
};

// Adds the native formats ahead of the others, readers before writers, and notes the default of
// each kind. The flag is raised around all the calls, so a further built-in format has to be added
// before it is cleared.
void KPqxIOPluginRegistry::RegisterBuiltInFormats()
{
    // With -1 as the starting value, a native batch that yields no valid first id leaves no
    // default instead of one from an earlier registration.
    mDefaultReader = mDefaultWriter = -1;
    mRegisteringBuiltIns = true;
    int lFirst = -1, lCount = 0;
    AddReaders(NativeReaderCreate, NativeReaderInfo, lFirst, lCount, PqxImportOptionsFiller);
    // Has to be read before the next call, which is given the same variable for its own batch.
    if (lFirst >= 0)
        mDefaultReader = lFirst;
    AddReaders(FormatReaderCreate<KPqxReaderDxf>, DxfFormatInfo, lFirst, lCount, DxfImportOptionsFiller);
    AddReaders(FormatReaderCreate<KPqxReaderObj>, ObjFormatInfo, lFirst, lCount, ObjImportOptionsFiller);
    AddReaders(FormatReaderCreate<KPqxReader3ds>, Q3dsFormatInfo, lFirst, lCount, Q3dsImportOptionsFiller);
    AddReaders(FormatReaderCreate<KPqxReaderCollada>, ColladaFormatInfo, lFirst, lCount, ColladaImportOptionsFiller);
    AddWriters(Pqx7WriterCreate, Pqx7WriterInfo, lFirst, lCount, PqxExportOptionsFiller);
    // The default comes from the PQX 7 batch alone; the PQX 6 batch that follows leaves it as it
    // is, although its writers are native too.
    if (lFirst >= 0)
        mDefaultWriter = lFirst;
    AddWriters(Pqx6WriterCreate, Pqx6WriterInfo, lFirst, lCount, PqxExportOptionsFiller);
    AddWriters(FormatWriterCreate<KPqxWriterDxf>, DxfFormatInfo, lFirst, lCount, DxfExportOptionsFiller);
    AddWriters(FormatWriterCreate<KPqxWriterObj>, ObjFormatInfo, lFirst, lCount, ObjExportOptionsFiller);
    AddWriters(FormatWriterCreate<KPqxWriterCollada>, ColladaFormatInfo, lFirst, lCount, ColladaExportOptionsFiller);
    mRegisteringBuiltIns = false;
}

} // namespace pqxsdk_2012_0
