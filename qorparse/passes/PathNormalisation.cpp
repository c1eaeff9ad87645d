// Report paths into plain, script-ready paths. The replacements of the
// system-root spellings match only their lower-case form although the tests
// before them look at the lower-cased path: a path written \SystemRoot\ is
// kept as QOR wrote it, which is what consultants have always seen.
#include "qorparse/passes/PathNormalisation.h"

#include "common/LowerCase.h"
#include "qorparse/match/ScriptStringText.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/session/AnalysisSession.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// What a path may need, found in one pass. Every rewrite of CorrectFileName
// needs a '%', '?' or '@' in the path, or "systemroot\" written in lower
// case, and lowering makes none of them; escaping for a script string needs
// an apostrophe or a control character. Nearly every path needs neither.
struct PathNeeds {
    bool rewrite = false;
    bool escape = false;
};

PathNeeds pathNeeds(const QString& path)
{
    enum Mark : uint8_t { None, Rewrite, Backslash, Escape };
    static constexpr auto marks = [] {
        std::array<Mark, 128> m {};
        for (char c : { '%', '?', '@' })
            m[size_t(c)] = Rewrite;
        m[size_t('\\')] = Backslash;
        m[size_t('\'')] = Escape;
        for (size_t c = 0; c < 0x20; ++c)
            m[c] = Escape;
        return m;
    }();
    const QLatin1String systemRoot("systemroot");
    const QStringView view(path);
    const auto* const units = reinterpret_cast<const char16_t*>(view.utf16());
    PathNeeds needs;
    // One unit's mark; a backslash counts only after "systemroot".
    const auto mark = [&](qsizetype i) {
        const char16_t c = units[i];
        switch (c < 128 ? marks[c] : None) {
        case None:
            break;
        case Rewrite:
            needs.rewrite = true;
            break;
        case Escape:
            needs.escape = true;
            break;
        case Backslash:
            if (i >= systemRoot.size() && units[i - 1] == u't'
                && view.sliced(i - systemRoot.size()).startsWith(systemRoot))
                needs.rewrite = true;
            break;
        }
    };
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time: a block without a marked unit, and without a
    // backslash after a 't', is passed over whole. Nearly every block is.
    if (view.size() > 8) {
        mark(0);
        const __m128i percent = _mm_set1_epi16('%'), question = _mm_set1_epi16('?'), at = _mm_set1_epi16('@');
        const __m128i quote = _mm_set1_epi16('\''), lastControl = _mm_set1_epi16(0x1f);
        const __m128i backslash = _mm_set1_epi16('\\');
        const __m128i t = _mm_set1_epi16('t'), none = _mm_setzero_si128();
        const auto marked = [&](qsizetype from) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from - 1));
            // At most 0x1f: the saturating subtraction leaves zero.
            const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(v, lastControl), none);
            const __m128i any
                = _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, percent), _mm_cmpeq_epi16(v, question)),
                                   _mm_or_si128(_mm_cmpeq_epi16(v, at), _mm_cmpeq_epi16(v, quote))),
                    _mm_or_si128(control, _mm_and_si128(_mm_cmpeq_epi16(v, backslash), _mm_cmpeq_epi16(before, t))));
            return _mm_movemask_epi8(any) != 0;
        };
        for (i = 1; i + 8 <= view.size() && !(needs.rewrite && needs.escape); i += 8) {
            if (!marked(i))
                continue;
            for (qsizetype k = i; k < i + 8; ++k)
                mark(k);
        }
        // The last units as one block, overlapping units already passed;
        // marking a unit twice changes nothing.
        if (i + 8 > view.size() && !marked(view.size() - 8))
            i = view.size();
    }
#endif
    for (; i < view.size() && !(needs.rewrite && needs.escape); ++i)
        mark(i);
    return needs;
}

void rewrite(const AnalysisSession& s, QString& result, QString& lower)
{
    const auto replaceLower = [&](QLatin1String what, const QString& with) {
        if (textContains(lower, what) && textContains(result, what)) {
            result.replace(what, with);
            lower = lowerCase(result);
        }
    };
    if (textContains(lower, QLatin1String("%windir%"))) {
        result = lower;
        result.replace(QLatin1String("%windir%\\"), s.WinDir);
        lower = lowerCase(result);
    }
    if (textContains(result, QLatin1String("\\\\?\\"))) {
        result.remove(QLatin1String("\\\\?\\"));
        lower = lowerCase(result);
    }
    replaceLower(QLatin1String("globalroot\\systemroot\\"), s.WinDir);
    replaceLower(QLatin1String("\\systemroot\\"), s.WinDir);
    replaceLower(QLatin1String("@quot;"), QString());
    replaceLower(QLatin1String("%fystemroot%\\"), s.WinDir);
}

} // namespace

QString CorrectFileName(const AnalysisSession& s, const QString& path)
{
    QString lower;
    return CorrectFileName(s, path, lower);
}

QString CorrectFileName(const AnalysisSession& s, const QString& path, QString& lower)
{
    QString result = path;
    // The lower-cased form is what the tests look at; it is made again only
    // when a step changed the path.
    lower = lowerCase(result);
    const PathNeeds needs = pathNeeds(result);
    if (needs.rewrite)
        rewrite(s, result, lower);
    else if (!needs.escape)
        return result;
    const QString text = scriptStringText(result);
    // Escaping only ever lengthens the text; unchanged, its folded form is
    // the one already made.
    if (text.size() != result.size())
        lower = lowerCase(text);
    return text;
}

QStringList splitDelimited(const QString& text, const QString& separators)
{
    QStringList out;
    const qsizetype n = text.size();
    // Nearly every caller splits at one character.
    const bool single = separators.size() == 1;
    const QChar separator = single ? separators.front() : QChar();
    if (single)
        out.reserve(text.count(separator) + 1);
    if (single && !text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"'))) {
        // Without quotes (nearly every path and PID list) the pieces lie
        // between separators, which a vectorised search finds.
        for (qsizetype from = 0; from <= n;) {
            qsizetype to = text.indexOf(separator, from);
            if (to < 0)
                to = n;
            if (to > from)
                out.append(text.mid(from, to - from));
            from = to + 1;
        }
        return out;
    }
    qsizetype i = 0;
    while (i <= n) {
        const qsizetype start = i;
        QChar quote;
        // A quote opens a group that runs to the same quote character; a
        // separator inside it does not split.
        while (i < n) {
            const QChar c = text.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            }
            else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            }
            else if (single ? c == separator : separators.contains(c)) {
                break;
            }
            ++i;
        }
        qsizetype from = start;
        qsizetype length = i - start;
        if (length >= 2 && (text.at(from) == QLatin1Char('\'') || text.at(from) == QLatin1Char('"'))
            && text.at(from + length - 1) == text.at(from)) {
            ++from;
            length -= 2;
        }
        if (length > 0)
            out.append(text.mid(from, length));
        ++i;
    }
    return out;
}

QString FormateNameFolder(const QString& file, const QString& folder)
{
    const QStringList parts = splitDelimited(file, QStringLiteral("\\"));
    const QStringList folderParts = splitDelimited(folder, QStringLiteral("\\"));
    if (parts.isEmpty() || folderParts.isEmpty())
        return QString();
    const qsizetype found = [&] {
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (parts.at(i).compare(folderParts.first(), Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    }();
    // The folder one level below the named one is wanted; when the named one
    // is the last component there is nothing below it, and returning the
    // named folder itself would schedule a shared parent (Program Files,
    // Application Data) for deletion.
    if (found < 0 || found + 1 >= parts.size())
        return QString();
    QString result;
    for (qsizetype i = 0; i <= found + 1; ++i)
        result += parts.at(i) + QLatin1Char('\\');
    return result;
}
