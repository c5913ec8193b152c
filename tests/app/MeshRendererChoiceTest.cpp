// The choice of the mesh renderer class at start-up.
#include "Error.h"
#include "MeshRenderer.h"
#include "ScreenSpacePicker.h"
#include "objectmodel/MeshRendererChoice.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace kalvex;

TEST(MeshRendererChoice, EarliestRegisteredRendererWinsAndNoneStopsStartUp)
{
    // The framework registers no renderer of its own.
    try
    {
        detail::ChooseMeshRendererClass();
        ADD_FAILURE() << "a renderer class was found";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("Renderer plugin not found, exiting"));
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        pError->Discard();
    }

    // Two plug-ins' renderers and an unrelated class. Priority -1 keeps the base the preferred
    // implementation for the other tests; the choice does not look at priorities.
    // Descriptors stay registered for the process.
    auto Register = [](const ClassDesc *pParent, const char *pName) {
        return new ClassDesc(pParent, pParent, pName, pName, &MeshRenderer::CreateInstances, -1, 0);
    };
    const ClassDesc *pFirst = Register(MeshRenderer::StaticClass(), "FirstRenderer");
    Register(Node::StaticClass(), "NotARenderer");
    Register(MeshRenderer::StaticClass(), "SecondRenderer");

    test::LogCapture cLog;
    EXPECT_EQ(detail::ChooseMeshRendererClass(), pFirst);
    EXPECT_EQ(detail::MeshRendererClass(), pFirst);
    EXPECT_EQ(cLog.Text(), QStringLiteral("Possible mesh renderer: SecondRenderer\nPossible mesh renderer: FirstRenderer\n"));
}

TEST(MeshRendererChoice, ScreenSpacePickerIsOptionalAndTheEarliestWins)
{
    {
        test::LogCapture cLog;
        EXPECT_EQ(detail::ChooseScreenSpacePickerClass(), nullptr);
        EXPECT_EQ(detail::ScreenSpacePickerClass(), nullptr);
        EXPECT_EQ(cLog.Text(), QString());
    }

    auto Register = [](const char *pName) {
        return new ClassDesc(ScreenSpacePicker::StaticClass(), ScreenSpacePicker::StaticClass(), pName, pName,
                             &ScreenSpacePicker::CreateInstances, -1, 0);
    };
    const ClassDesc *pFirst = Register("FirstPicker");
    Register("SecondPicker");
    test::LogCapture cLog;
    EXPECT_EQ(detail::ChooseScreenSpacePickerClass(), pFirst);
    EXPECT_EQ(detail::ScreenSpacePickerClass(), pFirst);
    EXPECT_EQ(cLog.Text(),
              QStringLiteral("Possible screen space picker: SecondPicker\nPossible screen space picker: FirstPicker\n"));
}
