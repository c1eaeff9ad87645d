#pragma once

// The panes are run state the output fills; they live with the session.
#include "qorparse/session/PanesModel.h"
