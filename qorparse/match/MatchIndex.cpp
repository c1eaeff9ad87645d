// The prefilter of the matchers: cheap look-ups choose the base lines that
// can match a file, the full rule of each line confirms them in base order.
//
//  - Paths: one automaton holds every text a path is searched for, of every
//    base, so a record's path is searched once for all of its tests.
//  - Malware: the fragment, folder and folder-below entries of every line;
//    the boundary rule is checked at each entry's first occurrence, as the
//    walk does. Extensions are a hash. Patterns run only when the path holds
//    a literal they require, or a stretch of characters they need when their
//    literals are too common; the rest only when one search of all of them
//    joined as alternatives finds the path. Either way only on lines up to
//    the best line found so far, in base order, so an invalid pattern stops
//    the search exactly where the walk would meet it.
//  - Ignore files: the same, with fragments tested anywhere in the path.
//  - Command lines: one automaton per range of the base.
//  - System files: the file names of the lines; a line whose name the file
//    does not hold can neither be a candidate nor reach the date check, and
//    its remaining effect (the copyright note) is already made by the first
//    line.
#include "qorparse/match/MatchIndex.h"

#include "common/BaseText.h"
#include "common/CodePage.h"
#include "common/ImageReader.h"
#include "common/ImageWriter.h"
#include "qorparse/match/MatchText.h"
#include "qorparse/match/PassError.h"
#include "qorparse/match/RegexPrefilter.h"
#include "qorparse/match/TextTests.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>

namespace {

// constData, not utf16: a string made with fromRawData must not be copied.
std::u16string_view units(const QString& s)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()));
}

// Whether a literal's code-page bytes can be searched for in a path as the
// characters they stand for: a character the code page lacks becomes '?'
// in the bytes a pattern runs on, and a byte the code page leaves undefined
// stands for no character.
bool searchableInPaths(const QByteArray& literal)
{
    return !literal.contains('?') && !decodeCodePage(literal, CodePage::Cp1251).contains(QChar(0xFFFD));
}

// Whether a pattern means the same as one branch of an alternation: no group
// numbers (back references, recursion, conditions), no "(?" forms whose
// options or comments could reach past the branch, no verbs, no quoting.
bool joinsGate(const QByteArray& p)
{
    for (qsizetype i = 0; i + 1 < p.size(); ++i) {
        if (p[i] == '\\') {
            const char c = p[i + 1];
            if ((c >= '0' && c <= '9') || c == 'g' || c == 'G' || c == 'k' || c == 'K' || c == 'q' || c == 'Q')
                return false;
            ++i;
        }
        else if (p[i] == '(' && (p[i + 1] == '*' || (p[i + 1] == '?' && (i + 2 >= p.size() || p[i + 2] != ':')))) {
            return false;
        }
    }
    return true;
}

// How many unfiltered patterns share one gate of a run: a text the whole
// gate finds is searched once per run, then once per pattern of each run
// whose gate finds it too.
constexpr size_t kGateRun = 32;

// Literals at least this long pick few enough paths on their own.
constexpr qsizetype kStrongLiteral = 5;
// The stretches of characters a pattern needs: at most this long, and with at
// least this many characters that rule out most bytes.
constexpr int kLongestRun = 16;
constexpr int kStrongRun = 6;

// The alternation as one pattern; null when it does not compile (each
// pattern then speaks for itself).
std::shared_ptr<const boost::regex> alternationOf(const QByteArray& alternation)
{
    try {
        return std::make_shared<const boost::regex>(
            alternation.constData(), alternation.constData() + alternation.size(), boost::regex::perl);
    }
    catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

void MatchIndex::PatternLines::add(int baseLine, const QString& pattern)
{
    line.push_back(baseLine);
    text.push_back(pattern);
    // A pattern written on several lines is compiled, joined and run once.
    const auto known = firstWithText.constFind(pattern);
    if (known != firstWithText.constEnd()) {
        same.push_back(*known);
        compiled.push_back(compiled[size_t(*known)]);
        return;
    }
    const int p = int(line.size()) - 1;
    firstWithText.insert(pattern, p);
    same.push_back(p);
    compiled.push_back(compilePattern(pattern));
}

void MatchIndex::PatternLines::build(std::vector<std::u16string>& literalUnits)
{
    QHash<QByteArray, int> literalId;
    QByteArray alternation;
    repeats.resize(line.size());
    std::vector<bool> byRun(line.size()); // owns runs in runFilter
    for (size_t p = 0; p < line.size(); ++p) {
        if (!compiled[p].regex) {
            invalid.push_back(int(p));
            continue;
        }
        const QByteArray bytes = toAnsi(text[p]);
        const std::optional<std::vector<QByteArray>> required = requiredLiterals(bytes);
        qsizetype shortest = 0;
        if (required && std::all_of(required->begin(), required->end(), searchableInPaths))
            for (const QByteArray& l : *required)
                shortest = shortest ? std::min(shortest, l.size()) : l.size();
        // A literal of one or two characters is in nearly every path.
        const bool useful = shortest >= 3;
        // One of four or less (".exe") is still in most: a stretch of
        // characters the pattern needs may pick far fewer.
        if (shortest < kStrongLiteral) {
            if (same[p] != int(p) && byRun[size_t(same[p])]) {
                repeats[size_t(same[p])].push_back(int(p));
                continue;
            }
            const auto stretches = requiredRuns(bytes, kLongestRun, kStrongRun);
            if (stretches && same[p] == int(p)
                && std::all_of(
                    stretches->begin(), stretches->end(), [&](const ByteRun& r) { return runStrength(r) > shortest; })
                && runFilter.add(*stretches, int(p))) {
                byRun[p] = true;
                continue;
            }
        }
        if (!useful) {
            if (!joinsGate(bytes)) {
                invalid.push_back(int(p));
                continue;
            }
            if (same[p] != int(p)) {
                repeats[size_t(same[p])].push_back(int(p));
                continue;
            }
            unfiltered.push_back(int(p));
            alternation += (alternation.isEmpty() ? "(?:" : "|(?:") + bytes + ')';
            continue;
        }
        for (const QByteArray& literal : *required) {
            auto it = literalId.find(literal);
            if (it == literalId.end()) {
                it = literalId.insert(literal, int(literalUnits.size()));
                literalUnits.push_back(decodeCodePage(literal, CodePage::Cp1251).toStdU16String());
                byLiteral.emplace_back();
            }
            byLiteral[size_t(*it)].push_back(int(p));
        }
    }
    firstWithText = {};
    std::sort(invalid.begin(), invalid.end());
    if (!unfiltered.empty())
        gate = alternationOf(alternation);
    for (size_t first = 0; first < unfiltered.size(); first += kGateRun) {
        GateRun run;
        run.first = int(first);
        run.end = int(std::min(unfiltered.size(), first + kGateRun));
        QByteArray joined;
        for (int u = run.first; u < run.end; ++u)
            joined += (joined.isEmpty() ? "(?:" : "|(?:") + toAnsi(text[size_t(unfiltered[size_t(u)])]) + ')';
        run.gate = alternationOf(joined);
        runs.push_back(std::move(run));
    }
}

QString MatchIndex::malwarePattern(int line) const
{
    const PatternLines& p = m_malware->patterns;
    const auto at = std::lower_bound(p.line.begin(), p.line.end(), line);
    return p.text[size_t(at - p.line.begin())];
}

void MatchIndex::PatternLines::scanRuns(
    RunFilter::Progress& stretches, const char16_t* text, std::size_t from, std::size_t n) const
{
    if (!runFilter.isEmpty())
        runFilter.scanFrom(stretches, text, from, n,
            [](char16_t u) { return u < 0x80 ? char(u) : encodeCodePage(u, CodePage::Cp1251); });
}

int MatchIndex::PatternLines::firstFinding(const QString& lowerText, const std::vector<int>& found,
    const RunFilter::Progress& stretches, int limit, const char* baseFile) const
{
    if (line.empty() || line.front() > limit)
        return -1;
    // The code page's bytes are made only for a regular expression to
    // search; most texts leave every pattern out before that.
    QByteArray bytes;
    auto ansi = [&]() -> const QByteArray& {
        if (bytes.isNull())
            bytes = toAnsi(lowerText);
        return bytes;
    };
    std::vector<int> candidates(invalid);
    bool gateOpen = true;
    if (gate) {
        try {
            gateOpen = findsIn(*gate, ansi());
        }
        catch (const std::exception&) {
            gateOpen = true; // let each pattern speak for itself
        }
    }
    if (gateOpen) {
        for (const GateRun& run : runs) {
            if (line[size_t(unfiltered[size_t(run.first)])] > limit)
                break;
            bool open = true;
            if (run.gate) {
                try {
                    open = findsIn(*run.gate, ansi());
                }
                catch (const std::exception&) {
                    open = true;
                }
            }
            if (open)
                for (int u = run.first; u < run.end; ++u) {
                    const int p = unfiltered[size_t(u)];
                    candidates.push_back(p);
                    candidates.insert(candidates.end(), repeats[size_t(p)].begin(), repeats[size_t(p)].end());
                }
        }
    }
    runFilter.owners(stretches, [&](int p) {
        candidates.push_back(p);
        candidates.insert(candidates.end(), repeats[size_t(p)].begin(), repeats[size_t(p)].end());
    });
    for (const int id : found) {
        const std::vector<int>& ps = byLiteral[size_t(id)];
        candidates.insert(candidates.end(), ps.begin(), ps.end());
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // A repeated pattern comes after its first line, which already failed.
    std::vector<int> failed;
    for (int p : candidates) {
        const int at = line[size_t(p)];
        if (at > limit)
            break;
        if (same[size_t(p)] != p && std::find(failed.begin(), failed.end(), same[size_t(p)]) != failed.end())
            continue;
        const CompiledPattern& c = compiled[size_t(p)];
        if (!c.regex)
            throw PassError(baseLineReason(baseFile, at, c.error));
        if (searchAnsi(*c.regex, ansi(), baseFile, at))
            return p;
        failed.push_back(same[size_t(p)]);
    }
    return -1;
}

void MatchIndex::Fragments::add(const QString& text, int line)
{
    // Equal texts are left to the automaton, which reports the first added.
    pending.push_back(units(text));
    firstLine.push_back(line);
}

void MatchIndex::Fragments::build()
{
    automaton = AhoCorasick(pending);
    pending = {};
}

void MatchIndex::PathTextList::add(std::u16string_view text, UseKind kind, int value)
{
    texts.push_back(text);
    uses.push_back(uint32_t(kind) << kKindShift | uint32_t(value));
}

MatchIndex::MatchIndex(const BaseText& malware, const BaseText& ignoreFiles, const BaseText& cmdLines,
    const BaseText& systemFiles, ImageReader* automata)
{
    PathTextList texts;
    const auto lines = size_t(malware.count() + ignoreFiles.count() + systemFiles.count());
    texts.texts.reserve(lines);
    texts.uses.reserve(lines);
    prepareMalware(malware, texts);
    prepareIgnore(ignoreFiles, texts);
    prepareCmdLine(cmdLines);
    prepareSystemFile(systemFiles, texts);
    buildPathAutomaton(texts, automata);
}

MatchIndex::~MatchIndex() = default;

void MatchIndex::saveAutomata(ImageWriter& out) const
{
    m_pathAutomaton.saveImage(out);
    out.put(m_pathTexts);
    out.put(m_otherUses);
}

void MatchIndex::buildPathAutomaton(PathTextList& list, ImageReader* image)
{
    if (image && image->ok() && m_pathAutomaton.loadImage(*image, list.texts.size())) {
        image->take(m_pathTexts);
        image->take(m_otherUses);
        // Every use points inside the lists it names.
        const auto within = [](int v, size_t n) { return v >= -1 && (v < 0 || size_t(v) < n); };
        bool sound = image->ok() && m_pathTexts.size() == list.texts.size();
        for (size_t i = 0; sound && i < m_pathTexts.size(); ++i)
            sound = within(m_pathTexts[i].malwareLine, m_malware->lines.size())
                && within(m_pathTexts[i].other, m_otherUses.size());
        for (size_t i = 0; sound && i < m_otherUses.size(); ++i) {
            const OtherUse& o = m_otherUses[i];
            sound = o.ignoreLine >= -1 && within(o.systemName, m_systemFile->linesOfName.size())
                && within(o.malwareLiteral, m_malware->patterns.byLiteral.size())
                && within(o.ignoreLiteral, m_ignore->patterns.byLiteral.size());
        }
        if (sound)
            return;
        image->fail();
    }
    std::vector<int> reportedAs;
    m_pathAutomaton = AhoCorasick(list.texts, &reportedAs);
    // Equal texts meet at the id reported for them; each base keeps its
    // first line there.
    std::vector<PathText>& texts = m_pathTexts.edit();
    std::vector<OtherUse>& others = m_otherUses.edit();
    texts.assign(list.texts.size(), PathText());
    others.clear();
    constexpr uint32_t valueMask = (1u << PathTextList::kKindShift) - 1;
    for (size_t i = 0; i < list.texts.size(); ++i) {
        if (reportedAs[i] < 0)
            continue;
        PathText& to = texts[size_t(reportedAs[i])];
        const auto kind = UseKind(list.uses[i] >> PathTextList::kKindShift);
        const int value = int(list.uses[i] & valueMask);
        if (kind == UseKind::MalwareLine) {
            if (to.malwareLine < 0)
                to.malwareLine = value;
            continue;
        }
        if (to.other < 0) {
            to.other = int(others.size());
            others.emplace_back();
        }
        OtherUse& o = others[size_t(to.other)];
        int& field = kind == UseKind::IgnoreLine ? o.ignoreLine
            : kind == UseKind::SystemName        ? o.systemName
            : kind == UseKind::MalwareLiteral    ? o.malwareLiteral
                                                 : o.ignoreLiteral;
        if (field < 0)
            field = value;
    }
}

MatchIndex::PathHits MatchIndex::scanPath(const QString& lowerFile) const
{
    return scanPath(lowerFile, FolderScan());
}

MatchIndex::FolderScan MatchIndex::scanFolder(QStringView lowerFolder) const
{
    return scanFolder(lowerFolder, FolderScan());
}

MatchIndex::FolderScan MatchIndex::scanFolder(QStringView lowerFolder, const FolderScan& parent) const
{
    FolderScan out = parent;
    out.length = int(lowerFolder.size());
    const char16_t* const text = lowerFolder.utf16();
    const size_t from = size_t(parent.length), n = size_t(lowerFolder.size());
    out.state = m_pathAutomaton.scanFrom(parent.state, text, from, n, [&](int id, std::ptrdiff_t start) {
        out.hits.push_back({ id, int(start) });
    });
    m_malware->patterns.scanRuns(out.malwareRuns, text, from, n);
    m_ignore->patterns.scanRuns(out.ignoreRuns, text, from, n);
    return out;
}

MatchIndex::PathHits MatchIndex::scanPath(const QString& lowerFile, const FolderScan& folder) const
{
    PathHits out;
    // A path holds a few texts; one allocation is enough for nearly all.
    out.hits.reserve(folder.hits.size() + 16);
    out.hits = folder.hits;
    const auto* const text = reinterpret_cast<const char16_t*>(lowerFile.utf16());
    const size_t from = size_t(folder.length), n = size_t(lowerFile.size());
    m_pathAutomaton.scanFrom(folder.state, text, from, n, [&](int id, std::ptrdiff_t start) {
        out.hits.push_back({ id, int(start) });
    });
    out.malwareRuns = folder.malwareRuns;
    out.ignoreRuns = folder.ignoreRuns;
    m_malware->patterns.scanRuns(out.malwareRuns, text, from, n);
    m_ignore->patterns.scanRuns(out.ignoreRuns, text, from, n);
    return out;
}

std::vector<int> MatchIndex::literalsFound(const PathHits& hits, int OtherUse::*kind) const
{
    std::vector<int> found;
    for (const PathHits::Hit& h : hits.hits) {
        const OtherUse* use = otherUse(h.text);
        const int literal = use ? use->*kind : -1;
        if (literal >= 0 && std::find(found.begin(), found.end(), literal) == found.end())
            found.push_back(literal);
    }
    return found;
}

void MatchIndex::prepareMalware(const BaseText& base, PathTextList& texts)
{
    auto m = std::make_unique<Malware>();
    // Every line lower-cased into one text; the entries and patterns are
    // views of it, so 50,000 lines cost no string of their own.
    BaseText lowered = base;
    lowered.toLower();
    qsizetype total = 0;
    for (int i = 0; i < lowered.count(); ++i)
        total += lowered.utf8(i).size();
    m->text.resize(total);
    std::vector<std::pair<qsizetype, qsizetype>> at(size_t(lowered.count()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    QChar* const start = m->text.data();
    QChar* out = start;
    for (int i = 0; i < lowered.count(); ++i) {
        QChar* const end = decoder.appendToBuffer(out, lowered.utf8(i));
        at[size_t(i)] = { out - start, end - out };
        out = end;
    }
    m->text.truncate(out - start);

    m->lines.resize(size_t(base.count()));
    for (int i = 0; i < base.count(); ++i) {
        MalwareLine& l = m->lines[size_t(i)];
        const QChar* const p = m->text.constData() + at[size_t(i)].first;
        const qsizetype n = at[size_t(i)].second;
        auto view = [&](qsizetype from) { return QString::fromRawData(p + from, n - from); };
        const QString entry = view(0);
        // Every marker ends in '#': a line without one is a plain fragment.
        if (!entry.contains(QLatin1Char('#'))) {
            l.entry = entry;
            texts.add(units(l.entry), UseKind::MalwareLine, i);
            continue;
        }
        if (textContains(entry, QStringLiteral("regexp#"))) {
            l.isPattern = true;
            m->patterns.add(i, view(7));
        }
        if (textContains(entry, QStringLiteral("d#"))) {
            l.chain = MalwareLine::Folder;
            l.entry = view(2);
        }
        else if (textContains(entry, QStringLiteral("dm#"))) {
            l.chain = MalwareLine::FolderBelow;
            l.entry = view(3);
        }
        else if (textContains(entry, QStringLiteral("e#"))) {
            l.chain = MalwareLine::Extension;
            l.entry = view(2);
        }
        else {
            l.entry = entry;
        }
        if (l.chain == MalwareLine::Extension) {
            if (!l.entry.isEmpty() && !m->extensions.contains(l.entry))
                m->extensions.insert(l.entry, i);
        }
        else {
            texts.add(units(l.entry), UseKind::MalwareLine, i);
        }
    }
    std::vector<std::u16string> literals;
    m->patterns.build(literals);
    for (size_t k = 0; k < literals.size(); ++k)
        texts.add(texts.keptUnits.emplace_back(std::move(literals[k])), UseKind::MalwareLiteral, int(k));
    m_malware = std::move(m);
}

void MatchIndex::prepareIgnore(const BaseText& base, PathTextList& texts)
{
    auto g = std::make_unique<Ignore>();
    for (int i = 0; i < base.count(); ++i) {
        const QString& line = texts.keptLines.emplace_back(base.at(i));
        if (textContains(line, QStringLiteral("regexp#")) || textContains(line, QStringLiteral("REGEXP#"))) {
            g->patterns.add(i, line.mid(7));
        }
        else {
            texts.add(units(line), UseKind::IgnoreLine, i);
        }
    }
    std::vector<std::u16string> literals;
    g->patterns.build(literals);
    for (size_t k = 0; k < literals.size(); ++k)
        texts.add(texts.keptUnits.emplace_back(std::move(literals[k])), UseKind::IgnoreLiteral, int(k));
    m_ignore = std::move(g);
}

void MatchIndex::prepareCmdLine(const BaseText& base)
{
    auto c = std::make_unique<CmdLine>();
    c->processRange = cmdLineRange(base, QStringLiteral("PROCESS"));
    c->taskRange = cmdLineRange(base, QStringLiteral("TASKSHEDULER"));
    for (auto [range, fragments] :
        { std::pair { c->processRange, &c->process }, std::pair { c->taskRange, &c->task } }) {
        std::vector<QString> lines; // the automaton is built over views of these
        lines.reserve(size_t(std::max(0, range.last - range.first + 1)));
        for (int i = range.first; i <= range.last; ++i) {
            lines.push_back(base.at(i));
            fragments->add(lines.back(), i);
        }
        fragments->build();
    }
    m_cmdLine = std::move(c);
}

void MatchIndex::prepareSystemFile(const BaseText& base, PathTextList& texts)
{
    auto f = std::make_unique<SystemFile>();
    f->lines.reserve(size_t(base.count()));
    QHash<QString, int> nameId;
    for (int i = 0; i < base.count(); ++i) {
        f->lines.emplace_back(base.at(i));
        if (f->lines.back().name.isEmpty() || i == 0)
            continue;
        auto it = nameId.find(f->lines.back().name);
        if (it == nameId.end()) {
            it = nameId.insert(f->lines.back().name, int(f->linesOfName.size()));
            f->linesOfName.emplace_back();
        }
        f->linesOfName[size_t(*it)].push_back(i);
    }
    // The names are viewed where the lines keep them, once no line moves.
    std::vector<QString> names(size_t(nameId.size()));
    for (auto it = nameId.cbegin(); it != nameId.cend(); ++it)
        names[size_t(it.value())] = it.key();
    for (size_t k = 0; k < names.size(); ++k)
        texts.add(units(texts.keptLines.emplace_back(names[k])), UseKind::SystemName, int(k));
    m_systemFile = std::move(f);
}

MatchIndex::MalwareHit MatchIndex::firstMalwareLine(const QString& lowerFile) const
{
    return firstMalwareLine(lowerFile, scanPath(lowerFile));
}

MatchIndex::MalwareHit MatchIndex::firstMalwareLine(const QString& lowerFile, const PathHits& hits) const
{
    const Malware& m = *m_malware;
    MalwareHit hit;
    if (m.lines.empty())
        return hit;
    const QString& path = lowerFile;
    int best = INT_MAX;

    // A path holds few entries, so a short list of those seen is enough.
    std::vector<int> seen;
    for (const PathHits::Hit& h : hits.hits) {
        const int line = m_pathTexts[size_t(h.text)].malwareLine;
        // Only an entry's first occurrence is judged by the boundary rule.
        if (line < 0 || std::find(seen.begin(), seen.end(), h.text) != seen.end())
            continue;
        seen.push_back(h.text);
        if (line < best && onPathBoundary(path, h.start, m_pathAutomaton.patternLength(h.text)))
            best = line;
    }
    // The extension is looked up in place: most paths have one, and a copy
    // of it would cost more than the look-up.
    const qsizetype dot = extensionAt(path);
    if (dot >= 0) {
        const QString extension = QString::fromRawData(path.constData() + dot, path.size() - dot);
        const auto it = m.extensions.constFind(extension);
        if (it != m.extensions.constEnd() && *it < best)
            best = *it;
    }
    // A pattern is tried before the other kinds of its own line.
    const int p = m.patterns.firstFinding(
        path, literalsFound(hits, &OtherUse::malwareLiteral), hits.malwareRuns, best, "Malware.txt");
    if (p >= 0) {
        hit.line = m.patterns.line[size_t(p)];
        hit.byPattern = true;
    }
    else if (best != INT_MAX) {
        hit.line = best;
    }
    return hit;
}

bool MatchIndex::ignoreBaseHolds(const QString& lowerFile) const
{
    return ignoreBaseHolds(lowerFile, scanPath(lowerFile));
}

bool MatchIndex::ignoreBaseHolds(const QString& lowerFile, const PathHits& hits) const
{
    int best = INT_MAX;
    for (const PathHits::Hit& h : hits.hits) {
        const OtherUse* use = otherUse(h.text);
        if (use && use->ignoreLine >= 0)
            best = std::min(best, use->ignoreLine);
    }
    return m_ignore->patterns.firstFinding(
               lowerFile, literalsFound(hits, &OtherUse::ignoreLiteral), hits.ignoreRuns, best, "IgnoreFiles.txt")
        >= 0
        || best != INT_MAX;
}

int MatchIndex::firstCmdLine(const QString& lowerCmdLine, const QString& section) const
{
    const Fragments& f = section == QLatin1String("TASKSHEDULER") ? m_cmdLine->task : m_cmdLine->process;
    int best = INT_MAX;
    f.automaton.scan(lowerCmdLine.utf16(), size_t(lowerCmdLine.size()),
        [&](int id, std::ptrdiff_t) { best = std::min(best, f.firstLine[size_t(id)]); });
    return best == INT_MAX ? -1 : best;
}

void MatchIndex::systemFileLinesNaming(const QString& lowerFile, std::vector<int>& out) const
{
    systemFileLinesNaming(scanPath(lowerFile), out);
}

void MatchIndex::systemFileLinesNaming(const PathHits& hits, std::vector<int>& out) const
{
    out.clear();
    for (const PathHits::Hit& h : hits.hits) {
        const OtherUse* use = otherUse(h.text);
        const int name = use ? use->systemName : -1;
        if (name < 0)
            continue;
        const std::vector<int>& lines = m_systemFile->linesOfName[size_t(name)];
        out.insert(out.end(), lines.begin(), lines.end());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
