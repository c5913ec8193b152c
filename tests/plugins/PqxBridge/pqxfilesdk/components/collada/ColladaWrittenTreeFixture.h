#pragma once
// The documents the COLLADA writer saves, parsed back into a tree, and the look-ups the tests
// of written materials, effects and textures make in it.
#include "ColladaWriterFixture.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "support/pqx/PqxDaeText.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// The element children's names.
inline std::vector<std::string> DaeWrittenChildNames(const xmlNode *pElement)
{
    std::vector<std::string> lNames;
    for (const xmlNode *lChild = pElement ? pElement->children : nullptr; lChild; lChild = lChild->next)
        if (lChild->type == XML_ELEMENT_NODE)
            lNames.emplace_back(reinterpret_cast<const char *>(lChild->name));
    return lNames;
}

/// The element's text content without the indentation around it.
inline std::string DaeWrittenText(const xmlNode *pElement)
{
    std::string lText;
    if (xmlChar *lContent = pElement ? xmlNodeGetContent(pElement) : nullptr) {
        lText = reinterpret_cast<const char *>(lContent);
        xmlFree(lContent);
    }
    const size_t lFirst = lText.find_first_not_of(" \n");
    return lFirst == std::string::npos ? "" : lText.substr(lFirst, lText.find_last_not_of(" \n") - lFirst + 1);
}

inline std::string DaeWrittenAttribute(const xmlNode *pElement, const char *pName)
{
    return DaeGetAttribute(pElement, pName).BufferConst();
}

class ColladaWrittenTreeFixture : public PqxColladaWriterDriver
{
protected:
    /// Writes the scene and keeps its tree.
    void WriteAndParse()
    {
        mText = WriteScene();
        ASSERT_FALSE(mText.empty());
        mDocument = ParseDaeText(mText);
        ASSERT_NE(DaeRootOf(mDocument), nullptr);
    }
    xmlNode *Library(const char *pName) const { return DaeFindChild(DaeRootOf(mDocument), pName); }
    xmlNode *Effect(const char *pMaterial) const
    {
        return DaeFindChildByAttribute(Library("library_effects"), "id", (std::string(pMaterial) + "-fx").c_str());
    }
    /// The first element of the effect's technique: its shading element.
    xmlNode *Shading(const char *pMaterial) const
    {
        const xmlNode *lTechnique = DaeFindChild(DaeFindChild(Effect(pMaterial), "profile_COMMON"), "technique");
        for (xmlNode *lChild = lTechnique ? lTechnique->children : nullptr; lChild; lChild = lChild->next)
            if (lChild->type == XML_ELEMENT_NODE)
                return lChild;
        return nullptr;
    }
    /// The text of the channel's colour, checked to carry the channel's sid.
    static std::string ChannelColor(const xmlNode *pShading, const char *pChannel)
    {
        const xmlNode *lColor = DaeFindChild(DaeFindChild(pShading, pChannel), "color");
        EXPECT_EQ(DaeWrittenAttribute(lColor, "sid"), pChannel);
        return DaeWrittenText(lColor);
    }

    std::string mText;
    DaeDocument mDocument;
};

} // namespace pqxsdk_2012_0::test
