#pragma once

namespace qorcheck {

// How deep statements, expressions, types and routines may nest. The parser
// recurses once per level; the limit turns a hostile or broken script (a
// thousand open brackets) into an error message instead of a stack overflow,
// and stays far above anything a person writes.
constexpr int kMaxNestingDepth = 200;

} // namespace qorcheck
