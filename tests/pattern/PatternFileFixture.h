// The format test fixture under an earlier name; new tests use FormatFixture.h.
#pragma once

#include "pattern/FormatFixture.h"

namespace orvel::test {

using PatternFileTest = FormatFixture;

}  // namespace orvel::test
