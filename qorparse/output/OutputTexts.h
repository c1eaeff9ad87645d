#pragma once

#include <QString>
#include <QStringList>

// Texts the output writes that tests and other parts need to recognise.
namespace OutputTexts {

inline const QString CleanVerdict = QStringLiteral("По логу чисто.");
inline const QString ImagePathHeading = QStringLiteral("[Нестандартный ключ реестра для системных служб]");
inline const QString ImagePathAdvice
    = QStringLiteral("После выполнения скрипта на рабочем столе появится текстовый файл Correct_wuauserv&BITS.log. "
                     "Его необходимо прикрепить к следующему посту.");
inline const QString PrintMonitorHeading = QStringLiteral("[Мониторы печати - обнаружена вредоносная запись]");
inline const QString PrintMonitorLogs
    = QStringLiteral("После выполнения скрипта, прикрепите логи C:\\qor00.log и C:\\qor01.log");
inline const QString SfcRecoverLine
    = QStringLiteral(" SysFileRecoverFromBackup('%windir%\\system32\\', 'sfcfiles.dll'); // Указываем имя файла.");
inline const QString ManualReboot
    = QStringLiteral("[color=#FF0000]Пожалуйста, перезагрузите компьютер вручную.[/color]");
inline const QString RecommendationsHeading = QStringLiteral("[Рекомендации]");

// A run in which some pass ended on an error: the findings pane opens with
// this line, and the script pane shows it instead of the clean verdict.
QString incompleteAnalysisWarning(const QStringList& passErrors);
// A prepared script file that exists but does not fit its layout.
QString brokenSnippetWarning(const QString& fileName);

} // namespace OutputTexts
