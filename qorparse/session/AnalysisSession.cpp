/*
 * Holds the state of an analysis and passes its messages and progress to the user interface, if
 * there is one. The constructor fixes the program folder, and FormCreate then loads texts and
 * knowledge bases from it, so it must run before passes that need them. ClearList and CustomInit
 * reset results and flags, and the passes report each finished record through progressStep.
 */
#include "qorparse/session/AnalysisSession.h"

#include "qorparse/bases/RecommendationsIni.h"
#include "qorparse/common/AnalyserTexts.h"

#include <QDir>

AnalysisSession::AnalysisSession(const QString& appDir, UserInterface* ui)
    : Bases(KnowledgeBase::empty())
    , Ui(ui)
{
    AppDir = QDir::cleanPath(QDir(appDir).absolutePath());
    // cleanPath keeps the final slash only on a root such as C:/, so it is added only where
    // missing; the Help and Script paths are built by plain appending.
    if (!AppDir.endsWith(QLatin1Char('/')))
        AppDir += QLatin1Char('/');
}

AnalysisSession::~AnalysisSession() = default;

void AnalysisSession::FormCreate()
{
    const RecommendationsIni texts = RecommendationsIni::read(AppDir);
    FileInfectionText = texts.FileInfectionText;
    KidoInfectionText = texts.KidoInfectionText;
    LinkInfectionText = texts.LinkInfectionText;
    CurrentQorVersion = texts.CurrentQorVersion;
    SearchTempServices = true;
    SearchMd5 = true;
    SearchRecentFiles = true;
    for (const NamedList& l : namedLists())
        (this->*l.list).clear();
    // IndexCacheFile has to be set before this call to have an effect.
    Bases = IndexCacheFile.isEmpty() ? KnowledgeBase::load(AppDir) : KnowledgeBase::load(AppDir, IndexCacheFile);
    // A base that was not read leaves its panel untouched instead of showing a count.
    if (Bases->wasRead(&KnowledgeBase::MalwareBase))
        SetStatusPanel(6,
            analyserText(AnalyserText::MalwarePanel) + QLatin1Char(' ') + QString::number(Bases->MalwareBase.count()));
    if (Bases->wasRead(&KnowledgeBase::HashBase))
        SetStatusPanel(
            7, analyserText(AnalyserText::HashPanel) + QLatin1Char(' ') + QString::number(Bases->HashBase.count()));
    if (Bases->wasRead(&KnowledgeBase::BlackServiceBase))
        SetStatusPanel(8,
            analyserText(AnalyserText::ServicePanel) + QLatin1Char(' ')
                + QString::number(Bases->BlackServiceBase.count() - 3));
    HelpDir = AppDir + QStringLiteral("Help/");
    ScriptDir = AppDir + QStringLiteral("Script/");
}

void AnalysisSession::ClearList()
{
    clearRunLists();
    Provenance.clear();
    Panes.script.clear();
    Panes.scriptReasons.clear();
    Panes.findings.clear();
}

void AnalysisSession::CustomInit()
{
    PrivateBuild = false;
    QorVersionCurrent = true;
    ScriptWritten = false;
}

void AnalysisSession::SetStatusPanel(int index, const QString& text)
{
    // The range is tested before the cast, which would turn -1 into a huge index.
    if (index >= 0 && index < PanesModel::kPanelCount)
        Panes.status[size_t(index)] = text;
}

void AnalysisSession::messageBox(const QString& caption, const QString& text, MessageIcon icon)
{
    // The message is stored first, so it is kept even when there is no interface to show it.
    Panes.messages.append({ caption, text, icon });
    if (Ui)
        Ui->messageBox(caption, text, icon);
}

void AnalysisSession::progressStep()
{
    // Every pass steps once per record it has read: the record is done.
    Provenance.recordEnds(*this);
    // Nothing caps the position here, so the maximum must count every record that is stepped over.
    setProgress(Panes.progressPosition + 1, Panes.progressMaximum);
}

void AnalysisSession::setProgress(int position, int maximum)
{
    // Panes is updated before the callback, so an interface that reads it there sees the new
    // values.
    Panes.progressPosition = position;
    Panes.progressMaximum = maximum;
    if (Ui)
        Ui->progressChanged(position, maximum);
}
