#pragma once

#include "engine/scene/ScheduledActionHost.h"

namespace vocarix {

class LayoutDocument;

// The host that runs a screen's delayed work: the one on the layout document's scene object
// (added there on first use).
ScheduledActionHost& GetScreenScheduledActionHost(LayoutDocument& document);

}  // namespace vocarix
