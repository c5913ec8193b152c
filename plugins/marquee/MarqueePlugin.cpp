// What the marquee plug-in registers when it loads: the marquee brush class, the plug-in
// record and the overlay class. Its initialisation function makes the one overlay. The
// plug-in adds no tool: brushes derived from the marquee brush register their own.
#include "MarqueeBrush.h"
#include "MarqueeDisplayer.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Plugin.h"

namespace kalvex {

ClassDesc MarqueeBrush::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                   QStringLiteral("MarqueeBrush"), QStringLiteral("MarqueeBrush"),
                                   &MarqueeBrush::CreateInstances, 0, 0);

namespace {

/// The overlay, made once and kept for the rest of the process.
MarqueeDisplayer *s_pDisplayer = nullptr;

void InitializeMarquee()
{
    s_pDisplayer = dynamic_cast<MarqueeDisplayer *>(Kernel()->CreateClassInstance(MarqueeDisplayer::StaticClass()));
}

const Plugin s_cMarqueePlugin(QStringLiteral("MarqueeBrush"), QStringLiteral("Draw"), QStringLiteral("Orvantis"),
                              QString(), QStringLiteral(__DATE__ " " __TIME__), &InitializeMarquee);

} // namespace

ClassDesc MarqueeDisplayer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("MarqueeDisplayer"),
                                       QStringLiteral("MarqueeDisplayer"), &MarqueeDisplayer::CreateInstances, 0, 0);

} // namespace kalvex
