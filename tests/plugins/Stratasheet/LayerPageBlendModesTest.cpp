// The layer page lists the paint mixer's blend modes in their groups.
#include "Stratasheet/TextureSetMixer.h"

#include "gui/GuiApplication.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerWidget.h"
#include "support/ClassRegistryScope.h"

#include "ClassDesc.h"
#include "TexturePool.h"

#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

/// A texture pool whose mixer is the paint layers' mixer.
class MixingPool : public TexturePool
{
public:
    // Lends the mixer out; the pool keeps ownership, so the pointer is good only while the pool
    // lives.
    TextureMixer *Mixer() const override { return m_pMixer.get(); }

private:
    std::unique_ptr<TextureSetMixer> m_pMixer = std::make_unique<TextureSetMixer>();
};

// The creation function handed to the class description below; it ignores its argument and returns
// one new pool on each call.
Node *MakeMixingPool(unsigned)
{
    return new MixingPool;
}

} // namespace

TEST(LayerPageBlendModes, ThePaintMixersModesShowInFiveGroupsWithoutScrolling)
{
    // Qt needs the application object before the first widget is built.
    test::GuiApplication();
    const test::ClassRegistryScope cScope;
    // The class is registered before the model and page are built, so that they can find its
    // mixer. Nothing keeps the pointer here.
    new ClassDesc(TexturePool::StaticClass(), TexturePool::StaticClass(), QStringLiteral("MixingPool"),
                  QStringLiteral("Mixing Pool"), &MakeMixingPool, 1000, 0);
    LayerModel cModel(LayerModel::SystemPaint);
    LayerWidget cPage(&cModel);

    const QComboBox &cBox = *cPage.form().modeBox;
    QStringList aShown;
    for (int i = 0; i < cBox.count(); ++i)
    {
        // Qt stores a combo box separator as an ordinary item with this description, so it has an
        // index and counts in count(). The list shows it as "|".
        const bool bSeparator = cBox.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        aShown << (bSeparator ? QStringLiteral("|") : cBox.itemText(i));
        if (!bSeparator)
        {
            EXPECT_EQ(cBox.itemData(i, Qt::UserRole).toString(), cBox.itemText(i)) << "untranslated names";
        }
    }
    EXPECT_EQ(aShown, QStringList({"Normal",       "Dissolve",     "|",           "Darken",
                                   "Multiply",     "Color Burn",   "Linear Burn", "Darker Color",
                                   "|",            "Lighten",      "Screen",      "Color Dodge",
                                   "Linear Dodge (Add)", "Lighter Color", "|", "Overlay",
                                   "Soft Light",   "Hard Light",   "Vivid Light", "Linear Light",
                                   "Pin Light",    "Hard Mix",     "|",           "Difference",
                                   "Exclusion",    "Subtract",     "Divide",      "|",
                                   "Hue",          "Saturation",   "Color",       "Luminosity"}));
    // 27 modes and 5 separators.
    EXPECT_EQ(cBox.count(), 32);
    // Qt shows 10 entries by default; the limit has to equal the item count, separators included,
    // for the list to open without scrolling.
    EXPECT_EQ(cBox.maxVisibleItems(), 32);
    // Entry 0 is "Normal".
    EXPECT_EQ(cBox.currentIndex(), 0);
}
