#include "qorparse/match/RegexPrefilter.h"

#include <cstring>

namespace {

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Escapes of a letter that stand for one character, one class or one
// zero-width test, and take no argument.
bool isPlainLetterEscape(char c)
{
    return c != 0 && std::strchr("dDwWsSbBntrfaezZAhHvVlu", c) != nullptr;
}

// Escaped punctuation known to stand for itself.
bool isLiteralEscape(char c)
{
    return c != 0 && std::strchr("\\.[](){}*+?^$|/-#", c) != nullptr;
}

// Index just past the class that opens at i ('['); -1 when it does not close.
qsizetype skipClass(const QByteArray& p, qsizetype i)
{
    const qsizetype n = p.size();
    qsizetype j = i + 1;
    if (j < n && p[j] == '^')
        ++j;
    if (j < n && p[j] == ']')
        ++j;
    while (j < n) {
        const char c = p[j];
        if (c == '\\') {
            j += 2;
        }
        else if (c == '[' && j + 1 < n && (p[j + 1] == ':' || p[j + 1] == '.' || p[j + 1] == '=')) {
            const char kind = p[j + 1];
            qsizetype k = j + 2;
            while (k + 1 < n && !(p[k] == kind && p[k + 1] == ']'))
                ++k;
            if (k + 1 >= n)
                return -1;
            j = k + 2;
        }
        else if (c == ']') {
            return j + 1;
        }
        else {
            ++j;
        }
    }
    return -1;
}

// Index just past the group that opens at i ('('); -1 when it does not close
// or uses the "(?" forms, whose options may change how the rest reads.
qsizetype skipGroup(const QByteArray& p, qsizetype i)
{
    const qsizetype n = p.size();
    int depth = 0;
    qsizetype j = i;
    while (j < n) {
        const char c = p[j];
        if (c == '\\') {
            j += 2;
        }
        else if (c == '[') {
            j = skipClass(p, j);
            if (j < 0)
                return -1;
        }
        else if (c == '(') {
            if (j + 1 < n && p[j + 1] == '?')
                return -1;
            ++depth;
            ++j;
        }
        else if (c == ')') {
            ++j;
            if (--depth == 0)
                return j;
        }
        else {
            ++j;
        }
    }
    return -1;
}

} // namespace

std::optional<std::vector<QByteArray>> requiredLiterals(const QByteArray& p)
{
    std::vector<QByteArray> branches;
    QByteArray best, run;
    enum { None, Literal, Other, Quantifier } last = None;
    const auto flush = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    const auto endBranch = [&] {
        flush();
        if (best.isEmpty())
            return false;
        branches.push_back(best);
        best.clear();
        last = None;
        return true;
    };

    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n;) {
        const char c = p[i];
        switch (c) {
        case '|':
            if (!endBranch())
                return std::nullopt;
            ++i;
            break;
        case '\\': {
            const char d = i + 1 < n ? p[i + 1] : 0;
            if (isLiteralEscape(d)) {
                run += d;
                last = Literal;
            }
            else if (isAsciiAlnum(d) && !isPlainLetterEscape(d)) {
                return std::nullopt;
            }
            else {
                flush();
                last = Other;
            }
            i += 2;
            break;
        }
        case '.':
        case '^':
        case '$':
            flush();
            last = Other;
            ++i;
            break;
        case '[':
            flush();
            i = skipClass(p, i);
            if (i < 0)
                return std::nullopt;
            last = Other;
            break;
        case '(':
            flush();
            i = skipGroup(p, i);
            if (i < 0)
                return std::nullopt;
            last = Other;
            break;
        case '*':
        case '?':
        case '+':
            if (last == None)
                return std::nullopt;
            if (last == Literal) {
                // The character may be absent (* ?) or repeated (+): the run
                // ends here, without it unless it is required.
                if (c != '+')
                    run.chop(1);
                flush();
            }
            // After a quantifier, ? and + only make it lazy or possessive.
            last = Quantifier;
            ++i;
            break;
        case '{': {
            qsizetype j = i + 1;
            qsizetype digits = 0;
            long low = 0;
            while (j < n && p[j] >= '0' && p[j] <= '9') {
                low = std::min(low * 10 + (p[j] - '0'), 100000L);
                ++j;
                ++digits;
            }
            if (digits == 0 || last == None)
                return std::nullopt;
            if (j < n && p[j] == ',') {
                ++j;
                while (j < n && p[j] >= '0' && p[j] <= '9')
                    ++j;
            }
            if (j >= n || p[j] != '}')
                return std::nullopt;
            if (last == Literal) {
                if (low == 0)
                    run.chop(1);
                flush();
            }
            last = Quantifier;
            i = j + 1;
            break;
        }
        case ')':
        case ']':
        case '}':
            return std::nullopt;
        default:
            run += c;
            last = Literal;
            ++i;
            break;
        }
    }
    if (!endBranch())
        return std::nullopt;
    return branches;
}
