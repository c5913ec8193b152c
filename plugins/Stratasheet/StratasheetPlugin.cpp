// What the paint layer plug-in registers when it loads, in this order: the two "Paint"
// preferences, the paint buffer, channel and layer classes, the plug-in record, the mixer
// class and the self-test. The record's initialisation hides the preferences outside test mode.
#include "PaintBuffer.h"
#include "PaintPreferences.h"
#include "StratasheetTester.h"
#include "TextureChannel.h"
#include "TextureSet.h"
#include "TextureSetMixer.h"

#include "ClassDesc.h"
#include "Plugin.h"

namespace kalvex {

namespace {
/// Registered here when the preferences exist while the plug-in loads; otherwise the first
/// channel registers them.
const bool s_bPaintPreferences = (PaintPreferences::Register(), true);
} // namespace

ClassDesc PaintBuffer::s_cMyClass(TexturePool::StaticClass(), TexturePool::StaticClass(), QStringLiteral("PaintBuffer"),
                                  QStringLiteral("PaintBuffer"), &PaintBuffer::CreateInstances, 0, 0);

ClassDesc TextureChannel::s_cMyClass(LayerContainer::StaticClass(), TexturePool::StaticClass(),
                                     QStringLiteral("TextureChannel"), QStringLiteral("Texture Channel"),
                                     &TextureChannel::CreateInstances, 2, 2);

// The lowest priority: a layer or pool asked for by base class is never a paint layer
// while another implementation exists.
ClassDesc TextureSet::s_cMyClass(Layer::StaticClass(), TexturePool::StaticClass(), QStringLiteral("TextureSet"),
                                 QStringLiteral("Texture Set"), &TextureSet::CreateInstances, -1, 3);

namespace {
const Plugin s_cStratasheetPlugin(QStringLiteral("Stratasheet"),
                                  QStringLiteral("Layer Structure for TexturesCg accelerated material"),
                                  QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                                  &PaintPreferences::UpdateVisibility);
} // namespace

ClassDesc TextureSetMixer::s_cMyClass(TextureMixer::StaticClass(), TextureMixer::StaticClass(),
                                      QStringLiteral("TextureSetMixer"), QStringLiteral("TextureSetMixer"),
                                      &TextureSetMixer::CreateInstances, 0, 0);

ClassDesc StratasheetTester::s_cMyClass(UnitTest::StaticClass(), UnitTest::StaticClass(),
                                        QStringLiteral("StratasheetTester"), QStringLiteral("StratasheetTester"),
                                        &StratasheetTester::CreateInstances, 0, 0);

} // namespace kalvex
