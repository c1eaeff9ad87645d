/*
 * Holds the editing state of one base file at a time and moves it between disk and pane.
 * chooseBase reads the file into the pane lines, save normalises what the caller passes back,
 * writes it and refreshes the pane, duplicates and counts. The service base is special: the pane
 * shows one of its two sections, while the other is kept aside and joined in again on save.
 * Members change only after a read or write has succeeded, so a failure leaves the earlier state
 * usable.
 */
#include "qorparse/bases/BaseManager.h"

#include "common/StringList.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QFileInfo>
#include <QSaveFile>

// These texts are part of the file format: splitServiceBase searches for the second one and
// buildServiceBase writes both, so changing them breaks the splitting of existing files.
const QString BaseManager::FileVirusesHeading = QStringLiteral("[Службы Файловых вирусов]");
const QString BaseManager::OrdinaryHeading = QStringLiteral("[Обычные вредные службы]");

// The directory is stored with a trailing slash because basePath appends to it directly. Panels
// start with their captions alone, and the fifth stays empty.
BaseManager::BaseManager(const QString& appDir)
    : m_managerDir(appDir.endsWith(QLatin1Char('/')) ? appDir : appDir + QLatin1Char('/'))
    , m_panels({ analyserText(AnalyserText::BaseNamePanel), analyserText(AnalyserText::TotalPanel),
          analyserText(AnalyserText::AddedPanel), analyserText(AnalyserText::DuplicatesPanel), QString() })
{
}

QString BaseManager::fileName(ManagedBase base)
{
    switch (base) {
    case ManagedBase::Malware:
        return QStringLiteral("Malware.txt");
    case ManagedBase::Hash:
        return QStringLiteral("HashBase.txt");
    case ManagedBase::BlackService:
        return QStringLiteral("BlackService.txt");
    case ManagedBase::None:
        break;
    }
    return QString();
}

QString BaseManager::basePath(ManagedBase base) const
{
    return m_managerDir + QStringLiteral("Base/") + fileName(base);
}

// Lines are normalised before they are compared, so "B", "a " and "A" give "a" and "b" as retained
// and one "a" as duplicate. Blank lines follow the same rule: the first is kept and later ones are
// duplicates.
SortedLines BaseManager::sortMalwareLines(const QStringList& pane)
{
    StringList lines;
    for (const QString& l : pane)
        lines.add(l.toLower().trimmed());
    lines.sort();
    SortedLines out;
    StringList retained;
    for (const QString& l : lines) {
        if (retained.contains(l))
            out.duplicates.append(l);
        else
            retained.add(l);
    }
    out.retained = retained.lines();
    return out;
}

SortedLines BaseManager::sortHashLines(const QStringList& pane)
{
    StringList lines;
    for (const QString& l : pane)
        lines.add(l.toLower());
    lines.sort();
    SortedLines out;
    StringList retained;
    for (const QString& l : lines) {
        // The trimmed text catches "abc " after "abc"; the line itself
        // catches a second "abc " when no bare "abc" was kept.
        if (retained.contains(l.trimmed()) || retained.contains(l))
            out.duplicates.append(l);
        else
            retained.add(l);
    }
    // Upper case is applied only after the comparisons, which work on lower-case text. Duplicates
    // are therefore reported in lower case and retained lines in upper case.
    for (const QString& l : retained)
        out.retained.append(l.toUpper());
    return out;
}

SortedLines BaseManager::buildServiceBase(const QStringList& edited, const QStringList& other, ServiceSection section)
{
    StringList built;
    SortedLines out;
    // An edited line is compared with everything already in built, so the order of the calls below
    // matters. In the Ordinary case the other section comes first, and a line it already holds is
    // reported as a duplicate; in the FileViruses case the other section is appended later without
    // a check. Kept lines stay as typed, dropped ones are reported trimmed.
    auto appendEdited = [&] {
        for (const QString& l : edited) {
            const QString trimmed = l.trimmed();
            if (built.contains(trimmed) || built.contains(l))
                out.duplicates.append(trimmed);
            else
                built.add(l);
        }
    };
    built.add(FileVirusesHeading);
    if (section == ServiceSection::FileViruses) {
        appendEdited();
        // The blank line and the heading must stay adjacent and in this order, because
        // splitServiceBase leaves out exactly one line before the heading.
        built.add(QString());
        built.add(OrdinaryHeading);
        built.append(other);
    }
    else {
        built.append(other);
        built.add(QString());
        built.add(OrdinaryHeading);
        appendEdited();
    }
    out.retained = built.lines();
    return out;
}

void BaseManager::splitServiceBase(
    const QStringList& fileLines, ServiceSection section, QStringList* edited, QStringList* other)
{
    const int k = StringList(fileLines).indexOf(OrdinaryHeading);
    const int n = int(fileLines.size());
    // First section: lines 1 .. k-2; second: k+1 .. end. Without the heading
    // (k = -1) the first section is empty and the second is the whole file.
    QStringList first, second;
    for (int i = 1; i <= k - 2 && i < n; ++i)
        first.append(fileLines.at(i));
    for (int i = qMax(0, k + 1); i < n; ++i)
        second.append(fileLines.at(i));
    if (section == ServiceSection::FileViruses) {
        *edited = first;
        *other = second;
    }
    else {
        *edited = second;
        *other = first;
    }
}

QStringList BaseManager::linesFromPaneText(const QString& text)
{
    return StringList::splitLines(text);
}

QString BaseManager::paneTextFromLines(const QStringList& lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    // A final empty line needs its own break, since splitting ignores what follows the last one:
    // "a" and "" join to "a\n", which would come back as "a" alone, while "a\n\n" gives both
    // lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

void BaseManager::setCounts(int total, int added, int duplicates)
{
    m_panels[1] = analyserText(AnalyserText::TotalPanel) + QLatin1Char(' ') + QString::number(total);
    m_panels[2] = analyserText(AnalyserText::AddedPanel) + QLatin1Char(' ') + QString::number(added);
    m_panels[3] = analyserText(AnalyserText::DuplicatesPanel) + QLatin1Char(' ') + QString::number(duplicates);
}

bool BaseManager::chooseBase(ManagedBase base)
{
    // Only the base and the pane are reset here; the section, the panels and the last duplicates
    // keep their values.
    if (base == ManagedBase::None) {
        m_base = base;
        m_pane.clear();
        return true;
    }
    const QString path = basePath(base);
    if (!QFileInfo(path).isFile())
        return false;
    // The file is read into a local object first, so a failed read leaves the previous base, pane
    // and encoding in force.
    TextFile file;
    if (!file.read(path))
        return false;
    m_base = base;
    // Remembered so that writeLines can save in the encoding the file came in.
    m_encoding = file.encoding;
    const QStringList lines = StringList::splitLines(file.text);
    if (base == ManagedBase::BlackService) {
        m_serviceBaseLines = lines;
        splitServiceBase(m_serviceBaseLines, m_section, &m_editedSection, &m_otherSection);
        m_pane = m_editedSection;
    }
    else {
        m_pane = lines;
    }
    m_panels[0] = analyserText(AnalyserText::BaseNamePanel) + QLatin1Char(' ') + fileName(base);
    setCounts(int(m_pane.size()), 0, 0);
    m_linesAtLoad = int(m_pane.size());
    return true;
}

void BaseManager::chooseSection(ServiceSection section)
{
    // Stored even when another base is open, so the choice takes effect when the service base is
    // next chosen.
    m_section = section;
    if (m_base != ManagedBase::BlackService)
        return;
    splitServiceBase(m_serviceBaseLines, m_section, &m_editedSection, &m_otherSection);
    m_pane = m_editedSection;
    setCounts(int(m_pane.size()), 0, 0);
}

bool BaseManager::writeLines(ManagedBase base, const QStringList& lines, QString* error)
{
    const QString text = StringList(lines).text();
    TextFile::Encoding encoding = m_encoding;
    // A line the code page cannot hold would be written as '?': keep it by
    // writing UTF-8 with a byte-order mark, which the base loader reads.
    if (encoding == TextFile::Encoding::Ansi && TextFile::decode(TextFile::encode(text, encoding)) != text)
        encoding = TextFile::Encoding::Utf8Bom;
    const QByteArray bytes = TextFile::encode(text, encoding);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so an error at any
    // of these steps leaves the old base file as it was.
    QSaveFile file(basePath(base));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    // Updated only after the commit. Once a save has switched to UTF-8, later saves of this base
    // stay with it.
    m_encoding = encoding;
    return true;
}

BaseSaveResult BaseManager::save(const QStringList& pane)
{
    BaseSaveResult result;
    if (m_base == ManagedBase::None) {
        // The caller's lines are handed back even on failure, so result.pane can be shown whatever
        // the outcome.
        result.pane = pane;
        result.error = QStringLiteral("no base chosen");
        return result;
    }
    SortedLines sorted;
    switch (m_base) {
    case ManagedBase::Malware:
        sorted = sortMalwareLines(pane);
        break;
    case ManagedBase::Hash:
        sorted = sortHashLines(pane);
        break;
    case ManagedBase::BlackService:
        sorted = buildServiceBase(pane, m_otherSection, m_section);
        break;
    case ManagedBase::None:
        break;
    }
    // Nothing has been stored in the members yet, so this early return keeps the counts and the
    // duplicates of the last successful save.
    if (!writeLines(m_base, sorted.retained, &result.error)) {
        result.pane = pane;
        result.duplicates = m_duplicates;
        return result;
    }
    result.written = true;
    result.duplicates = sorted.duplicates;
    if (m_base == ManagedBase::BlackService) {
        // The pane keeps the lines as typed; added lines count from the moment
        // the base was shown, however often it is saved.
        m_serviceBaseLines = sorted.retained;
        m_editedSection = pane;
        result.pane = pane;
    }
    else {
        result.pane = sorted.retained;
    }
    const int total = int(result.pane.size());
    // Added lines are measured against m_linesAtLoad and never go below zero: 100 lines at load
    // and 103 now show 3, while 98 show 0.
    setCounts(total, qMax(0, total - m_linesAtLoad), int(result.duplicates.size()));
    // For the other bases the new total becomes the baseline, so saving again without new lines
    // shows 0 added.
    if (m_base != ManagedBase::BlackService)
        m_linesAtLoad = total;
    m_pane = result.pane;
    m_duplicates = result.duplicates;
    return result;
}
