// Arbitrary bytes opened as a memory container whose top-level fields are read as node
// attributes: each field, with its own name as the kind keyword, as a version-7 "NodeAttribute"
// record, as a version-6 model's attribute and as a version-5 model record, each into fresh
// objects. Never a crash, a hang or a leak. Bit 0 of the first byte sets the container's
// version-7 mode; the rest is the container.
#include "scene/KPqxNode.h"

#include "PqxNativeReaders.h"

#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    fuzz::WithNativeReaders(pData, pSize,
                            [](KPqxSdkManager *pManager, KPqxFile &pFile, KPqxReaderNative7 &pReader7,
                               KPqxReaderNative6 &pReader6, KPqxReaderNative5 &pReader5) {
                                pReader5.DetectPreVersion6Layout(false);
                                const int lCount = pFile.FieldGetCount();
                                for (int i = 0; i < lCount; ++i) {
                                    const std::string lKeyword = pFile.FieldGetName(i);
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader7.ReadNodeAttribute(lKeyword.c_str(), "A", i + 1, nullptr);
                                    });
                                    fuzz::InTopField(pFile, i, [&] {
                                        bool lIncludeProperties = false;
                                        pReader6.ReadModelNodeAttribute(KPqxNode::Create(pManager, "M"),
                                                                        lKeyword.c_str(), nullptr, lIncludeProperties);
                                    });
                                    fuzz::InTopField(pFile, i,
                                                     [&] { pReader5.ReadNodeAttribute(KPqxNode::Create(pManager, "M")); });
                                }
                            });
    return 0;
}
