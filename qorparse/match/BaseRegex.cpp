/*
 * Runs patterns over code-page bytes and keeps the regex library's exceptions from reaching
 * callers raw. A bad pattern comes back from compilePattern as a null regex with its reason, so
 * callers test the pointer before they search, while a failed search leaves searchAnsi as a
 * PassError. findsIn alone lets exceptions through.
 */
#include "qorparse/match/BaseRegex.h"

#include "common/CodePage.h"
#include "qorparse/match/PassError.h"

QByteArray toAnsi(const QString& text)
{
    return encodeCodePage(text, CodePage::Cp1251);
}

CompiledPattern compilePattern(const QString& pattern)
{
    CompiledPattern out;
    const QByteArray bytes = toAnsi(pattern);
    try {
        out.regex = std::make_shared<const boost::regex>(
            bytes.constData(), bytes.constData() + bytes.size(), boost::regex::perl);
    }
    catch (const std::exception& e) {
        out.error = QStringLiteral("invalid regular expression '") + pattern + QStringLiteral("': ")
            + QString::fromLocal8Bit(e.what());
    }
    return out;
}

bool findsIn(const boost::regex& regex, const QByteArray& text)
{
    // Only whether there is a match counts: any match will do, and no
    // sub-expression is recorded.
    return boost::regex_search(text.constData(), text.constData() + text.size(), regex,
        boost::match_default | boost::match_any | boost::match_nosubs);
}

bool searchAnsi(const boost::regex& regex, const QByteArray& text, const char* baseFile, int index)
{
    try {
        return findsIn(regex, text);
    }
    catch (const std::exception& e) {
        const QString what = QStringLiteral("regular expression search failed: ") + QString::fromLocal8Bit(e.what());
        // A null baseFile means the pattern belongs to no base; index is then ignored and the
        // pattern's own text identifies the failure.
        if (baseFile)
            throw PassError(baseLineReason(baseFile, index, what));
        throw PassError(QStringLiteral("'") + decodeCodePage(QByteArray::fromStdString(regex.str()), CodePage::Cp1251)
            + QStringLiteral("': ") + what);
    }
}

QString baseLineReason(const char* baseFile, int index, const QString& what)
{
    return QLatin1String(baseFile) + QStringLiteral(" line ") + QString::number(index + 1) + QStringLiteral(": ")
        + what;
}
