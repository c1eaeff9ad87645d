#pragma once

namespace qorcheck {

// How deep statements, expressions, types and routines may nest. The parser
// recurses once per level; the limit turns a hostile or broken script (a
// thousand open brackets) into an error message instead of a stack overflow,
// and stays far above anything a person writes.
constexpr int kMaxNestingDepth = 200;

// How much of a name or character a message quotes. A message is one line for
// a person to read; a hostile script's 100 MB identifier must not be echoed.
constexpr int kMaxQuotedLength = 80;

} // namespace qorcheck
