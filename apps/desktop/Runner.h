#pragma once

#include "Options.h"

namespace desktop {

// Each returns the process's exit code.
int RunWindow(const Options& options);
int RunScreenshot(const Options& options);
int RunHeadless(const Options& options);

} // namespace desktop
