// What the XML sections do not say: the warnings QOR writes only into its HTM
// page, and the name-resolution answers of its network diagnostics.
//
// The HTM page is scanned line by line for a fixed set of warning texts, in
// Russian or English as QOR writes them; a line may meet several tests and is
// passed on as it stands, markup included. Each line is visited once, so a
// page of tens of thousands of lines costs one pass over its text.
//
// Network diagnostics: the expected-DNS base holds one pattern per record, by
// position; an answer that does not fit its pattern is listed for the
// consultant.
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/match/PassError.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/passes/ListMatchers.h"
#include "qorparse/passes/Passes.h"
#include "qorparse/passes/PathNormalisation.h"
#include "qorparse/session/AnalysisSession.h"

#include <QStringMatcher>

#include <libxml/tree.h>

namespace {

// The warning texts, as QOR writes them; each matcher builds its skip table
// once rather than once per line of the page.
const QStringMatcher kQorModifiedRu(QStringLiteral(">>>> Опасно - файл qor.exe изменен"));
const QStringMatcher kQorModifiedEn(QStringLiteral(">>>> Danger - the qor.exe file has been modified"));
const QStringMatcher kTaskManagerRu(QStringLiteral("Обратите внимание - нестандартный диспетчер задач"));
const QStringMatcher kRestoreOffRu(QStringLiteral("Восстановление системы: Отключено"));
const QStringMatcher kRestoreOffEn(QStringLiteral("System Restore: Disabled"));
const QStringMatcher kMaskingRu(QStringLiteral("Подозрение на маскировку ключа реестра службы\\драйвера"));
const QStringMatcher kMaskingEn(QStringLiteral("Suspicion for service/driver reg key masking"));
const QStringMatcher kMonitorRu(QStringLiteral("Поиск маскировки процессов и драйверов завершен"));
const QStringMatcher kMonitorEn(QStringLiteral("Searching for masking processes and drivers - complete"));
const QStringMatcher kImagePathRu(QStringLiteral("Нестандартный ключ реестра для системной службы"));
const QStringMatcher kImagePathEn(QStringLiteral("Non-standard registry key for system service"));
const QStringMatcher kHostsMovedRu(QStringLiteral("Внимание - файл Hosts перемещен и находится в папке"));
const QStringMatcher kDebuggerRu(QStringLiteral("Опасно - отладчик процесса"));
const QStringMatcher kSystemDebuggerRu(QStringLiteral("Обнаружен отладчик системного процесса"));
const QStringMatcher kDebuggerEn(QStringLiteral("Danger - process debugger"));
const QStringMatcher kSystemDebuggerEn(QStringLiteral("System process debugger detected"));
const QStringMatcher kLspErrorsRu(QStringLiteral("Внимание ! Обнаружены ошибки в LSP"));

const QStringMatcher kPrivateBuild(QStringLiteral("private build"));

const QString kHostsPathKey
    = QStringLiteral("'HKEY_LOCAL_MACHINE', 'SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters', 'DataBasePath', "
                     "'REG_EXPAND_SZ', ");

bool has(const QString& line, const QStringMatcher& text)
{
    return text.indexIn(line) >= 0;
}

void addOnce(AnalysisSession& s, StringList& list, const QString& line)
{
    if (!list.contains(line))
        list.add(line);
    else
        s.Provenance.again(list, line);
}

void bootModeAdvice(AnalysisSession& s)
{
    if (s.BootMode == QLatin1String("0"))
        return;
    if (s.BootMode == QLatin1String("1"))
        s.Recommendations.add(analyserText(AnalyserText::SafeModeAdvice));
    else if (s.BootMode == QLatin1String("2"))
        s.Recommendations.add(analyserText(AnalyserText::SafeModeNetworkAdvice));
    else
        s.Recommendations.add(analyserText(AnalyserText::UnknownBootModeAdvice));
}

void examineHtmLine(AnalysisSession& s, const QString& line)
{
    if (has(line, kQorModifiedRu) || has(line, kQorModifiedEn))
        s.Recommendations.add(line + QLatin1Char('\n') + s.FileInfectionText);
    if (has(line, kTaskManagerRu))
        s.Recommendations.add(line);
    if (has(line, kRestoreOffRu) || has(line, kRestoreOffEn))
        s.Recommendations.add(line);
    if (has(line, kMaskingRu) || has(line, kMaskingEn)) {
        s.MaskingFindings.add(line);
        // An empty advice text from the INI file would only add a blank line.
        if (!s.KidoInfectionText.isEmpty())
            addOnce(s, s.MaskingFindings, s.KidoInfectionText);
    }
    if (has(line, kMonitorRu) || has(line, kMonitorEn))
        s.Recommendations.add(analyserText(AnalyserText::QorpmAdvice));
    if (has(line, kImagePathRu) || has(line, kImagePathEn)) {
        s.Provenance.noteRule(QStringLiteral("HTM: non-standard ImagePath of a system service"));
        s.ImagePathFindings.add(line);
    }
    if (has(line, kHostsMovedRu)) {
        s.Provenance.noteRule(QStringLiteral("HTM: hosts file moved"));
        s.RegParamWrites.add(kHostsPathKey
            + (s.IsWow64 ? QStringLiteral("'%SystemRoot%\\SysWOW64\\drivers\\etc'")
                         : QStringLiteral("'%SystemRoot%\\System32\\drivers\\etc'")));
    }
    const bool processDebugger = has(line, kDebuggerRu) || has(line, kDebuggerEn);
    if (processDebugger || has(line, kSystemDebuggerRu) || has(line, kSystemDebuggerEn)) {
        if (processDebugger)
            s.DebuggerFindings.add(line);
        s.Provenance.noteRule(QStringLiteral("HTM: process debugger"));
        addOnce(s, s.RepairCommands, QStringLiteral(" ExecuteRepair(09)"));
    }
    if (has(line, kLspErrorsRu) && !s.IsServerOs) {
        s.Provenance.noteRule(QStringLiteral("HTM: LSP errors"));
        addOnce(s, s.RepairCommands, QStringLiteral(" ExecuteRepair(14)"));
    }
}

XmlNode firstElementChild(const XmlNode& node)
{
    const int count = node.childCount();
    for (int i = 0; i < count; ++i) {
        const XmlNode c = node.child(i);
        if (c.raw() && c.raw()->type == XML_ELEMENT_NODE)
            return c;
    }
    return XmlNode();
}

} // namespace

void PrepareLogHTM(AnalysisSession& s)
{
    const StringList& lines = s.HtmLogLines;
    s.setProgress(0, lines.count());

    // Looked for line by line: the marker holds no line break, so this is the
    // same as searching the joined page, without building it.
    s.PrivateBuild = false;
    for (const QString& line : lines) {
        if (has(line, kPrivateBuild)) {
            s.PrivateBuild = true;
            break;
        }
    }
    s.SetStatusPanel(
        3, analyserText(s.PrivateBuild ? AnalyserText::PolymorphicQor : AnalyserText::StandardQor, s.LogVersion));

    bootModeAdvice(s);

    for (const QString& line : lines) {
        examineHtmLine(s, line);
        s.progressStep();
    }
}

void SearchNetDiag(AnalysisSession& s)
{
    s.CurrentSection = QStringLiteral("NET_DIAG");
    s.CurrentSectionNode = s.RootNode.isNull() ? XmlNode() : s.RootNode.findChild(s.CurrentSection);
    if (s.CurrentSectionNode.isNull())
        return;
    const XmlNode records = firstElementChild(s.CurrentSectionNode);
    if (records.isNull())
        return;
    // Without the expected-DNS base there is nothing to judge the answers by.
    if (s.Bases->LegalDnsBase.isEmpty())
        return;

    const int count = records.childCount();
    for (int i = 0; i < count; ++i) {
        const XmlNode record = records.child(i);
        if (!record.usable("Name"))
            continue;
        const QString name = record.text("Name");
        const std::optional<QString> ip = record.attribute("IP");
        const std::optional<QString> pingInfo = record.attribute("PingInfo");
        if (!ip || !pingInfo)
            throw PassError(QStringLiteral("record %1 (%2) lacks %3")
                                .arg(i + 1)
                                .arg(name, !ip ? QStringLiteral("IP") : QStringLiteral("PingInfo")));
        s.PingInfoLines.clear();
        s.PingInfoLines.append(splitDelimited(*pingInfo, QStringLiteral(", ")));
        const QString answer = s.PingInfoLines.count() == 3 ? s.PingInfoLines.at(2) : *pingInfo;

        // The base is read by position: a record past its end cannot be judged,
        // and the ones after it are not looked at either.
        if (i >= s.Bases->LegalDnsBase.count())
            throw PassError(QStringLiteral("LegalDNS.txt has no line for record %1 (%2)").arg(i + 1).arg(name));
        bool expected = false;
        try {
            expected = bSearchRegExp(answer, s.Bases->LegalDnsBase.at(i));
        }
        catch (const PassError& e) {
            // Name the base line, as the other bases do.
            throw PassError(QStringLiteral("LegalDNS.txt line %1: ").arg(i + 1) + e.reason());
        }
        if (!expected)
            s.DnsInfo.add(analyserText(AnalyserText::CheckDnsAnswer, name, answer));
    }
}
