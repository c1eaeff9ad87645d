#include "common/HeapReuse.h"
#include "qorparse/bases/KnowledgeBase.h"
#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/ui/AppFolder.h"
#include "qorparse/ui/QorparseApplication.h"
#include "qorparse/ui/TForm1.h"

#include <QCommandLineParser>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    keepFreedHeapPages();
    QorparseApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qorparse"));
    QCoreApplication::setOrganizationName(QStringLiteral("qor-toolkit"));

    QCommandLineParser parser;
    parser.setApplicationDescription(analyserText(AnalyserText::WindowCliDescription));
    parser.addHelpOption();
    const QCommandLineOption appDirOption(
        QStringLiteral("app-dir"), analyserText(AnalyserText::WindowCliAppDir), QStringLiteral("DIR"));
    parser.addOption(appDirOption);
    parser.addPositionalArgument(
        QStringLiteral("FILE"), analyserText(AnalyserText::WindowCliFiles), QStringLiteral("[FILE...]"));
    parser.process(app);

    const AppFolder::Choice folder = AppFolder::Resolve(parser.value(appDirOption),
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!folder.error.isEmpty()) {
        QMessageBox::critical(nullptr, analyserText(AnalyserText::LoadErrorCaption), folder.error);
        if (folder.dir.isEmpty())
            return 2;
    }

    TForm1 form(folder.dir, parser.positionalArguments(), nullptr, KnowledgeBase::defaultCacheFile(folder.dir));
    form.show();
    return app.exec();
}
