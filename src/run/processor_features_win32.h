// What the processor and the running system can do beyond the plain i386
// instruction set, asked once at start-up.
#pragma once

namespace tarnix {

// Turns on the faster code paths that the processor and the system support.
void UseProcessorFeatures();

}  // namespace tarnix
