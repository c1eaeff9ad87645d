// A matcher that reaches up into a pass: the layering check must refuse it.
#include "qorparse/match/MatchText.h"
#include "qorparse/passes/PassSupport.h"
