// The format test helpers now live in FormatFixture.h; this name stays for code that includes
// it.
#pragma once

#include "pattern/FormatFixture.h"
