// libFuzzer target of the light record: the first byte picks the kind of light (generic,
// directional, point or image-based), the rest is opened as a stream file and read as one
// light record, the way scene files carry lights. A damaged record must end in an Error; a
// crash, a sanitizer report, a hang or any other exception is a finding, and so is a loaded
// light that would ask for a shadow map beyond the resolution list. The program always runs
// with an application object, and a record's node references may name any registered class,
// widgets among them, so the target makes one too (off screen).
#include "FuzzHarness.h"
#include "objectmodel/XStream.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"

#include <QtWidgets/QApplication>

#include <cstdlib>

namespace {

kalvex::XLight *NewLight(uint8_t iKind)
{
    switch (iKind % 4)
    {
    case 1:
        return new kalvex::DirectionalLight();
    case 2:
        return new kalvex::PointLight();
    case 3:
        return new kalvex::IBLLight();
    default:
        return new kalvex::XLight();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-light-fuzz-%2.kvx"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_iArgc = 1;
    static char s_aName[] = "fuzz_light_record";
    static char *s_aArgv[] = {s_aName, nullptr};
    static QApplication s_cApplication(s_iArgc, s_aArgv);
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (iSize < 1 || !fuzz::WriteInputFile(pData + 1, iSize - 1))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        kalvex::XStream cStream;
        kalvex::XLight *pLight = NewLight(pData[0]);
        try
        {
            cStream.Open(fuzz::InputFile(), false);
            if (cStream.IsValid())
                pLight->Serialize(cStream);
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
        }
        if (pLight->ShadowMapSide() > 4096 || pLight->ShadowMapSide() < 64)
            std::abort();
        pLight->Info();
        pLight->Type();
        pLight->LockedToCameraMatrix();
        kalvex::detail::CutLoadedLinks({pLight});
        delete pLight;
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
