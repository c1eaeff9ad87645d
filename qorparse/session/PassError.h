#pragma once

// A pass's error is raised by the matchers as well; it lives with them.
#include "qorparse/match/PassError.h"
