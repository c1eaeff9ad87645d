# Writes OUTPUT, a C++ source defining FUNCTION() that returns the UTF-8 text
# of INPUT, so the library carries the file instead of looking for it.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <QString>

namespace qorcheck {

static const unsigned char kText[] = {
${bytes}0x00
};

QString ${FUNCTION}()
{
    return QString::fromUtf8(reinterpret_cast<const char*>(kText), ${size});
}

} // namespace qorcheck
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
