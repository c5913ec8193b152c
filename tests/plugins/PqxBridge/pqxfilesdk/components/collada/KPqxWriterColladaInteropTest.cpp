// Documents of the COLLADA writer read by an independent reader.
#include "DaeNodeReadingFixture.h"

#include "collada/KPqxWriterCollada.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "support/pqx/AssimpOracle.h"

#include <gtest/gtest.h>

#include <string>

namespace pqx_collada_writer_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

class PqxColladaWriterInterop : public DaeNodeReadingFixture
{
};

TEST_F(PqxColladaWriterInterop, TheIndependentReaderReadsTheDocumentFrame)
{
    mScene->GetDocumentInfo()->mTitle = "a&b<c>";
    Owned<KPqxWriterCollada> lWriter(KPqxNew<KPqxWriterCollada>(*mManager, 1));
    const std::string lPath = (mFolder / "frame.dae").string();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    ASSERT_TRUE(lWriter->Write(mScene));
    ASSERT_TRUE(lWriter->FileClose());
    OracleScene lRead;
    std::string lError;
    EXPECT_TRUE(ReadWithOracle(lPath, lRead, lError)) << lError;
    EXPECT_EQ(lRead.mNodes, 0);
}

} // namespace pqx_collada_writer_interop_test
