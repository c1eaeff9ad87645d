/*
 * Maps the BASE value to a ManagedBase and a section, has a BaseManager open that base and saves
 * its pane straight back, leaving the sorting and de-duplicating to the manager. The section is
 * chosen before the base, and the base before the pane is read. On success the counts and the
 * removed duplicates are gathered into one string and written at once.
 */
#include "qorparse/cli/SortBaseCommand.h"

#include "common/CommandStreams.h"
#include "qorparse/bases/BaseManager.h"
#include "qorparse/cli/CliUsage.h"
#include "qorparse/common/AnalyserTexts.h"

namespace {

const QString kOption = QStringLiteral("sort-base");

} // namespace

QList<QCommandLineOption> SortBaseCommand::options() const
{
    return { { kOption,
        QStringLiteral("Sort, de-duplicate and save a base as the base manager does: malware, hash, service "
                       "(its second section), service:1 or service:2."),
        QStringLiteral("BASE") } };
}

bool SortBaseCommand::isRequested(const QCommandLineParser& parser) const
{
    return parser.isSet(kOption);
}

int SortBaseCommand::run(const QCommandLineParser& parser, const QString& appDir, CommandStreams& streams)
{
    const QString which = parser.value(kOption);
    ManagedBase base = ManagedBase::None;
    // Plain "service" keeps this default and so means the same as "service:2"; only "service:1"
    // changes it.
    ServiceSection section = ServiceSection::Ordinary;
    if (which == QLatin1String("malware"))
        base = ManagedBase::Malware;
    else if (which == QLatin1String("hash"))
        base = ManagedBase::Hash;
    else if (which == QLatin1String("service") || which == QLatin1String("service:2"))
        base = ManagedBase::BlackService;
    else if (which == QLatin1String("service:1")) {
        base = ManagedBase::BlackService;
        section = ServiceSection::FileViruses;
    }
    else
        return usageError(streams, analyserText(AnalyserText::CliSortBaseChoice));

    BaseManager manager(appDir);
    manager.chooseSection(section);
    if (!manager.chooseBase(base))
        return usageError(streams, analyserText(AnalyserText::CliNoSuchBase, manager.basePath(base)));
    const BaseSaveResult r = manager.save(manager.pane());
    // A base that cannot be written exits 1, while an unknown BASE value or a base that cannot be
    // chosen exits 2.
    if (!r.written) {
        streams.writeErr(analyserText(AnalyserText::CliCannotWrite, manager.basePath(base), r.error));
        return kExitRefused;
    }
    QString out;
    // At most the first four panels are printed, one per line; mid() copes with a shorter list.
    for (const QString& panel : manager.statusPanels().mid(0, 4))
        out += panel + QLatin1Char('\n');
    for (const QString& line : r.duplicates)
        out += analyserText(AnalyserText::CliDuplicate, line);
    streams.writeOut(out.toUtf8());
    return streams.outputFailed() ? kExitUsage : kExitOk;
}
