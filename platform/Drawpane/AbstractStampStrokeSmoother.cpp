#include "Drawpane/AbstractStampStrokeSmoother.h"

namespace orvt::Drawpane {

AbstractStampStrokeSmoother::AbstractStampStrokeSmoother() = default;
AbstractStampStrokeSmoother::~AbstractStampStrokeSmoother() = default;

} // namespace orvt::Drawpane
