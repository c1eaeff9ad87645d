#include "qorparse/common/AnalyserTexts.h"

QString analyserText(AnalyserText text)
{
    switch (text) {
    case AnalyserText::ErrorCaption:
        return QStringLiteral("Внимание. Ошибка!");
    case AnalyserText::TemplateErrorCaption:
        return QStringLiteral("Внимание! Ошибка!");
    case AnalyserText::PlainErrorCaption:
        return QStringLiteral("Ошибка");
    case AnalyserText::MessageCaption:
        return QStringLiteral("Сообщение");
    case AnalyserText::LoadErrorCaption:
        return QStringLiteral("qorparse");

    case AnalyserText::LoadNestedTooDeep:
        return QStringLiteral("Авторы парсера отказываются исправлять косяки автора QOR!!!");
    case AnalyserText::FileNotFound:
        return QStringLiteral("%1: файл не найден");
    case AnalyserText::FileUnreadable:
        return QStringLiteral("%1: файл не читается");
    case AnalyserText::PathError:
        return QStringLiteral("%1: %2");
    case AnalyserText::XmlEntitiesRefused:
        return QStringLiteral("отчёт объявляет сущности XML, отчёты QOR их не содержат");
    case AnalyserText::XmlOutOfMemory:
        return QStringLiteral("out of memory");
    case AnalyserText::LoadErrorId:
        return QStringLiteral("ID Error: %1");
    case AnalyserText::RepairCopyElsewhere:
        return QStringLiteral("fix.xml is not ours, the repaired copy is %1");
    case AnalyserText::ZipRefused:
        return QStringLiteral("Zip: %1");
    case AnalyserText::ZipUnreadableEntry:
        return QStringLiteral("unreadable entry");
    case AnalyserText::ZipEncryptedEntry:
        return QStringLiteral("encrypted entry");
    case AnalyserText::ZipEntryTooLarge:
        return QStringLiteral("entry too large");
    case AnalyserText::ZipOverBudget:
        return QStringLiteral("the archive unpacks to more than the load allows");
    case AnalyserText::ZipEntryLonger:
        return QStringLiteral("entry larger than its declared size");
    case AnalyserText::ZipCrcError:
        return QStringLiteral("CRC error");
    case AnalyserText::ZipEntryShorter:
        return QStringLiteral("entry shorter than its declared size");
    case AnalyserText::ZipOverlap:
        return QStringLiteral("%1: data overlaps another entry");
    case AnalyserText::ZipPathEscapes:
        return QStringLiteral("%1: path leaves the extraction folder");
    case AnalyserText::ZipTooManyMembers:
        return QStringLiteral("%1: the archive holds more members than the load allows");

    case AnalyserText::LoadLogsFirst:
        return QStringLiteral("Сначала загрузите логи");
    case AnalyserText::OlderQorAdvice:
        return QStringLiteral("Логи сделаны версией %1. Скачайте [URL=\"%2\"]актуальную версию QOR: %3[/URL], "
                              "обновите базы и переделайте логи.");
    case AnalyserText::UnsupportedQorVersion:
        return QStringLiteral("Логи сделаны версией %1. Парсер поддерживает версию 4.29 и выше.");
    case AnalyserText::RedoAsAdministrator:
        return QStringLiteral("Переделайте логи под учётной записью с правами администратора.");
    case AnalyserText::RedoFromConsole:
        return QStringLiteral("Логи сделаны в терминальной сессии, сделайте их из консоли.");

    case AnalyserText::AccountPanel:
        return QStringLiteral("Учётная запись");
    case AnalyserText::QorKindPanel:
        return QStringLiteral("Тип и версия QOR");
    case AnalyserText::AnalysisTimePanel:
        return QStringLiteral("Время анализа");
    case AnalyserText::WindowsPanel:
        return QStringLiteral("Вер. Windows, Service Pack, x86\\x64");
    case AnalyserText::MalwarePanel:
        return QStringLiteral("Malware:");
    case AnalyserText::HashPanel:
        return QStringLiteral("Hash:");
    case AnalyserText::ServicePanel:
        return QStringLiteral("Service:");
    case AnalyserText::AdministratorAccount:
        return QStringLiteral("Администратор");
    case AnalyserText::UserAccount:
        return QStringLiteral("Пользователь");
    case AnalyserText::ElapsedTime:
        return QStringLiteral("Время: %1 сек.");
    case AnalyserText::StandardQor:
        return QStringLiteral("Стандартная QOR %1");
    case AnalyserText::PolymorphicQor:
        return QStringLiteral("Полиморфная QOR %1");
    case AnalyserText::UnknownWindows:
        return QStringLiteral("Windows Пиратка :)");

    case AnalyserText::BaseAndScanDates:
        return QStringLiteral("Дата обновления баз: %1\nДата сканирования: %2");
    case AnalyserText::OutdatedBasesAdvice:
        return QStringLiteral("[QUOTE][B][COLOR=Navy]Внимание !!![/COLOR][/B] База поcледний раз обновлялась %1 "
                              "[B]необходимо обновить базы[/B] при помощи автоматического обновления "
                              "(Файл/Обновление баз). Протокол антивирусной утилиты QOR версии %2.[/QUOTE]\n"
                              "Пожалуйста, обновите базы и сделайте новые логи.");
    case AnalyserText::WrongSystemDateAdvice:
        return QStringLiteral("[B][COLOR=Navy]Внимание !!![/COLOR][/B][QUOTE]Сканирование запущено в %1[/QUOTE]\n"
                              "Исправьте системную дату, у вас установлена [B]%1[/B]. После чего сделайте новые логи.");
    case AnalyserText::SafeModeAdvice:
        return QStringLiteral("Система загружена в режиме защиты от сбоев (SafeMode)");
    case AnalyserText::SafeModeNetworkAdvice:
        return QStringLiteral("Система загружена в режиме защиты от сбоев с поддержкой сети (SafeMode)");
    case AnalyserText::UnknownBootModeAdvice:
        return QStringLiteral("Режим неопознан...");
    case AnalyserText::QorpmAdvice:
        return QStringLiteral("Включён QORPM");
    case AnalyserText::CheckDnsAnswer:
        return QStringLiteral("Проверьте IP/DNS[%1] >> %2");
    case AnalyserText::UnknownNationalName:
        return QStringLiteral("Не определено или возможно имя файла содержит национальные символы");
    case AnalyserText::FileInfectionAdvice:
        return QStringLiteral("<<< Заражение файловым вирусом!");
    case AnalyserText::KidoInfectionAdvice:
        return QStringLiteral("<<< Заражение Kido или TDSS!");
    case AnalyserText::LinkInfectionAdvice:
        return QStringLiteral("<<< Заражение LNK!");
    case AnalyserText::ManualReboot:
        return QStringLiteral("[color=#FF0000]Пожалуйста, перезагрузите компьютер вручную.[/color]");
    case AnalyserText::ImagePathAdvice:
        return QStringLiteral("После выполнения скрипта на рабочем столе появится текстовый файл "
                              "Correct_wuauserv&BITS.log. Его необходимо прикрепить к следующему посту.");
    case AnalyserText::PrintMonitorLogs:
        return QStringLiteral("После выполнения скрипта, прикрепите логи C:\\qor00.log и C:\\qor01.log");

    case AnalyserText::RecommendationsHeading:
        return QStringLiteral("[Рекомендации]");
    case AnalyserText::AutorunFilesHeading:
        return QStringLiteral("[Файлы использующие механизм автозагрузки: Run, Load, Win.ini]");
    case AnalyserText::RecentFilesHeading:
        return QStringLiteral("[Файлы созданые в течении %1 дней со дня сканирования]");
    case AnalyserText::SuspiciousObjectsHeading:
        return QStringLiteral("[Подозрительные объекты]");
    case AnalyserText::SystemFileDatesHeading:
        return QStringLiteral("[Дата создания и изменения системных файлов - разная!]");
    case AnalyserText::DebuggersHeading:
        return QStringLiteral("[В системе присутствуют отладчики процессов]");
    case AnalyserText::NoCopyrightHeading:
        return QStringLiteral("[Файлы без подписи авторского права (Copyright)]");
    case AnalyserText::DnsInfoHeading:
        return QStringLiteral("[Информация о DNS]");
    case AnalyserText::ImagePathHeading:
        return QStringLiteral("[Нестандартный ключ реестра для системных служб]");
    case AnalyserText::PrintMonitorHeading:
        return QStringLiteral("[Мониторы печати - обнаружена вредоносная запись]");

    case AnalyserText::CleanVerdict:
        return QStringLiteral("По логу чисто.");
    case AnalyserText::SfcRecoverLine:
        return QStringLiteral(
            " SysFileRecoverFromBackup('%windir%\\system32\\', 'sfcfiles.dll'); // Указываем имя файла.");

    case AnalyserText::IncompleteAnalysis:
        return QStringLiteral("Внимание: анализ неполный, проходы завершились с ошибкой: %1.");
    case AnalyserText::BrokenSnippet:
        return QStringLiteral("Заготовка скрипта Script\\%1 не соответствует своей разметке и не вставлена в скрипт.");

    case AnalyserText::BaseNamePanel:
        return QStringLiteral("Имя базы:");
    case AnalyserText::TotalPanel:
        return QStringLiteral("Всего:");
    case AnalyserText::AddedPanel:
        return QStringLiteral("Добавлено:");
    case AnalyserText::DuplicatesPanel:
        return QStringLiteral("Дубликатов:");
    case AnalyserText::SaveBaseFailed:
        return QStringLiteral("Не удалось сохранить %1:\n%2");

    case AnalyserText::BasesUpdated:
        return QStringLiteral("Базы обновлены, перезапустите программу");
    case AnalyserText::NoUpdates:
        return QStringLiteral("Обновлений на данный момент нет");
    case AnalyserText::UpdateCancelled:
        return QStringLiteral("Обновление прервано");
    case AnalyserText::UpdateSourceRefused:
        return QStringLiteral("Адрес обновления должен начинаться с https:// или http://: %1");
    case AnalyserText::DownloadFailed:
        return QStringLiteral("Не удалось загрузить %1: %2");
    case AnalyserText::FileTooLarge:
        return QStringLiteral("файл слишком велик для базы");
    case AnalyserText::ServerTimeout:
        return QStringLiteral("сервер не ответил за %1 с");
    case AnalyserText::TooManyRedirects:
        return QStringLiteral("слишком много переадресаций");
    case AnalyserText::InsecureRedirect:
        return QStringLiteral("переадресация с https:// на http:// отклонена");
    case AnalyserText::ServerStatus:
        return QStringLiteral("сервер ответил %1 %2");
    case AnalyserText::ResponseCut:
        return QStringLiteral("ответ оборван");
    case AnalyserText::NotText:
        return QStringLiteral("сервер прислал не текст");
    case AnalyserText::NotTextType:
        return QStringLiteral("сервер прислал не текст (%1)");
    case AnalyserText::ServerClosed:
        return QStringLiteral("сервер оборвал передачу файла");
    case AnalyserText::HostNotFound:
        return QStringLiteral("сервер не найден");
    case AnalyserText::ConnectionRefused:
        return QStringLiteral("сервер отказал в соединении");
    case AnalyserText::SslFailed:
        return QStringLiteral("защищённое соединение не установлено (%1)");
    case AnalyserText::WriteFailed:
        return QStringLiteral("Не удалось записать %1: %2");
    case AnalyserText::ReadFailed:
        return QStringLiteral("Не удалось прочитать %1");
    case AnalyserText::VersionListShorter:
        return QStringLiteral("Список версий на сервере короче локального (%1 строк вместо %2)");
    case AnalyserText::Downloading:
        return QStringLiteral("Загрузка %1");

    case AnalyserText::UnknownError:
        return QStringLiteral("Неизвестная ошибка");
    case AnalyserText::TemplateExists:
        return QStringLiteral("Файл с таким именем уже существует");
    case AnalyserText::ConfirmDeleteTemplate:
        return QStringLiteral("Вы уверены что хотите удалить шаблон?");
    case AnalyserText::WhyThisLine:
        return QStringLiteral("Почему эта строка?");
    case AnalyserText::LineNotFromAnalysis:
        return QStringLiteral("Эта строка не из анализа: её добавили или изменили после него.");
    case AnalyserText::ReasonRecord:
        return QStringLiteral(", запись %1");
    case AnalyserText::CannotCreateFolder:
        return QStringLiteral("Не удалось создать папку %1");
    case AnalyserText::FolderNotFound:
        return QStringLiteral("Папка не найдена: %1");

    case AnalyserText::FileMenu:
        return QStringLiteral("Файл");
    case AnalyserText::ExitCommand:
        return QStringLiteral("Выход");
    case AnalyserText::UndoCommand:
        return QStringLiteral("Отменить");
    case AnalyserText::CutCommand:
        return QStringLiteral("Вырезать");
    case AnalyserText::CopyCommand:
        return QStringLiteral("Копировать");
    case AnalyserText::PasteCommand:
        return QStringLiteral("Вставить");
    case AnalyserText::ClearCommand:
        return QStringLiteral("Очистить");
    case AnalyserText::SelectAllCommand:
        return QStringLiteral("Выделить всё");

    case AnalyserText::MainWindowCaption:
        return QStringLiteral("Парсер QOR 2.74 [9.12.2014]");
    case AnalyserText::OpenLogsFilter:
        return QStringLiteral("Logs QOR (xml, htm) (*.htm *.xml);;Logs QOR (zip) (*.zip)");
    case AnalyserText::AnalyseButton:
        return QStringLiteral("Анализировать");
    case AnalyserText::CopyScriptButton:
        return QStringLiteral("Копировать скрипт");
    case AnalyserText::ShowAnalysisLogButton:
        return QStringLiteral("Показать лог анализа");
    case AnalyserText::TempServicesCheck:
        return QStringLiteral("Поиск служб и драйверов в Temp");
    case AnalyserText::Md5SearchCheck:
        return QStringLiteral("Использовать поиск по MD5");
    case AnalyserText::RecentFilesCheck:
        return QStringLiteral("Поиск файлов созданых за =");
    case AnalyserText::VirusTotalCheck:
        return QStringLiteral("Проверка MD5 на VirusTotal =");
    case AnalyserText::PidCountLabel:
        return QStringLiteral("Количество контрольных PID =");
    case AnalyserText::DaysLabel:
        return QStringLiteral("Дней");
    case AnalyserText::HtmIndicator:
        return QStringLiteral("HTM");
    case AnalyserText::XmlIndicator:
        return QStringLiteral("XML");
    case AnalyserText::LoadLogsCommand:
        return QStringLiteral("Загрузить логи");
    case AnalyserText::ConsultantMenu:
        return QStringLiteral("Меню Консультанта");
    case AnalyserText::RegistryMenu:
        return QStringLiteral("Работа с реестром");
    case AnalyserText::FilesAndFoldersMenu:
        return QStringLiteral("Работа с файлами и папками");
    case AnalyserText::TemplateAnswersMenu:
        return QStringLiteral("Шаблоны ответов");
    case AnalyserText::BaseManagerMenu:
        return QStringLiteral("Менеджер баз");
    case AnalyserText::SortBasesCommand:
        return QStringLiteral("Упорядочить базы...");
    case AnalyserText::UpdateBasesCommand:
        return QStringLiteral("Обновить базы...");
    case AnalyserText::UserScriptsMenu:
        return QStringLiteral("Пользовательские скрипты");
    case AnalyserText::AboutMenu:
        return QStringLiteral("О программе");
    case AnalyserText::HelpMenu:
        return QStringLiteral("Справка");
    case AnalyserText::DeleteLineCommand:
        return QStringLiteral("Удалить строку");
    case AnalyserText::FormatFileCommand:
        return QStringLiteral("Оформить файл командами");
    case AnalyserText::SaveLogCommand:
        return QStringLiteral("Сохранить в лог [Log.txt]");

    case AnalyserText::InsertTerminateProcessByName:
        return QStringLiteral("Вставить - &TerminateProcessByName()");
    case AnalyserText::InsertDelBho:
        return QStringLiteral("Вставить - Del&BHO()");
    case AnalyserText::InsertDelClsid:
        return QStringLiteral("Вставить - Del&CLSID()");
    case AnalyserText::InsertDelClsidPopup:
        return QStringLiteral("Вставить - DelC&LSID()");
    case AnalyserText::InsertExecuteRepair:
        return QStringLiteral("Вставить - &ExecuteRepair()");
    case AnalyserText::InsertExecuteRepairPopup:
        return QStringLiteral("Вставить - Execute&Repair()");
    case AnalyserText::InsertRegKeyDel:
        return QStringLiteral("Удаление ключа реестра RegKeyDel()");
    case AnalyserText::InsertRegKeyParamDel:
        return QStringLiteral("Удаление параметра из ключа реестра RegKeyParamDel()");
    case AnalyserText::InsertQuarantineAndDelete:
        return QStringLiteral("Вставить \"пару\" - QuarantineFile &и DeleteFile");
    case AnalyserText::InsertQuarantineFile:
        return QStringLiteral("Вставить - &QuarantineFile()");
    case AnalyserText::InsertDeleteFile:
        return QStringLiteral("Вставить - Delete&File()");
    case AnalyserText::InsertDeleteFilePopup:
        return QStringLiteral("Вставить - &DeleteFile()");
    case AnalyserText::InsertQuarantineFileF:
        return QStringLiteral("Вставить - QuarantineFileF()");
    case AnalyserText::InsertDeleteFileMask:
        return QStringLiteral("Вставить - DeleteFile&Mask()");
    case AnalyserText::InsertDeleteDirectory:
        return QStringLiteral("Вставить - Delete&Directory()");
    case AnalyserText::InsertQuarantineFolder:
        return QStringLiteral("Карантин и удаление файлов и папки");
    case AnalyserText::InsertQuarantineFolderPopup:
        return QStringLiteral("Карантин и удаление папки");

    case AnalyserText::TemplatesWindowCaption:
        return QStringLiteral("Форма Шаблонов");
    case AnalyserText::RefreshAnswerButton:
        return QStringLiteral("Обновить ответ");
    case AnalyserText::CreateTemplateButton:
        return QStringLiteral("Создать шаблон");
    case AnalyserText::DeleteTemplateButton:
        return QStringLiteral("Удалить шаблон");
    case AnalyserText::EditModeOnCommand:
        return QStringLiteral("В&ключить режим правки шаблонов");
    case AnalyserText::EditModeOffCommand:
        return QStringLiteral("Вы&ключить режим правки шаблонов");
    case AnalyserText::TemplatesExitCommand:
        return QStringLiteral("В&ыход");

    case AnalyserText::BaseManagerCaption:
        return QStringLiteral("Менеджер Баз");
    case AnalyserText::MalwareListItem:
        return QStringLiteral("Список Malware");
    case AnalyserText::HashListItem:
        return QStringLiteral("Список HashBase");
    case AnalyserText::BlackServiceListItem:
        return QStringLiteral("Список BlackService");
    case AnalyserText::FileVirusServicesRadio:
        return QStringLiteral("Службы файловых вирусов");
    case AnalyserText::OrdinaryServicesRadio:
        return QStringLiteral("Обычные вредные службы");
    case AnalyserText::SortAndSaveButton:
        return QStringLiteral("Сортировать и сохранить");
    case AnalyserText::CloseButton:
        return QStringLiteral("Закрыть");
    case AnalyserText::BaseUndoCommand:
        return QStringLiteral("О&тменить");
    case AnalyserText::BaseCutCommand:
        return QStringLiteral("В&ырезать");
    case AnalyserText::BaseCopyCommand:
        return QStringLiteral("К&опировать");
    case AnalyserText::BasePasteCommand:
        return QStringLiteral("В&ставить");
    case AnalyserText::BaseClearCommand:
        return QStringLiteral("О&чистить");
    case AnalyserText::BaseListSelectAllCommand:
        return QStringLiteral("Вы&делить всё");
    case AnalyserText::DuplicatesSelectAllCommand:
        return QStringLiteral("В&ыделить всё");

    case AnalyserText::AboutCaption:
        return QStringLiteral("О парсере");
    case AnalyserText::AboutPurpose:
        return QStringLiteral("Утилита предназначена для автоматического анализа логов, созданых утилитой QOR");
    case AnalyserText::AboutVersion:
        return QStringLiteral("Версия 2.74");
    case AnalyserText::AboutSupportedBy:
        return QStringLiteral("Утилита созданна при поддержке");
    case AnalyserText::AboutLinkSeparator:
        return QStringLiteral("-");
    case AnalyserText::AboutContactAuthor:
        return QStringLiteral("Связь с автором:");
    case AnalyserText::AboutAuthor:
        return QStringLiteral("Автор:");
    case AnalyserText::AboutForumThread:
        return QStringLiteral("Ветка утилиты -");
    case AnalyserText::CleanMachineLink:
        return QStringLiteral("«Чистая машина»");
    case AnalyserText::CureTogetherLink:
        return QStringLiteral("«Лечим вместе»");
    case AnalyserText::EmailLink:
        return QStringLiteral("E-Mail");
    case AnalyserText::AuthorLink:
        return QStringLiteral("Андрей Северов");
    case AnalyserText::ForumThreadLink:
        return QStringLiteral("Парсер логов QOR");
    case AnalyserText::AboutContributors:
        return QStringLiteral("Ирина Воронцова\n"
                              "Павел Гусев\n"
                              "Дмитрий Лапин\n"
                              "Ольга Миронова\n"
                              "Сергей Тихонов\n"
                              "Консультанты форумов поддержки");
    case AnalyserText::AboutOkButton:
        return QStringLiteral("Понятно");

    case AnalyserText::UpdateWindowCaption:
        return QStringLiteral("Обновление баз...");
    case AnalyserText::MalwareBaseLine:
        return QStringLiteral("1. Malware - Список файлов");
    case AnalyserText::HashBaseLine:
        return QStringLiteral("2. HashBase - Список контрольных сумм MD5");
    case AnalyserText::BlackServiceBaseLine:
        return QStringLiteral("3. BlackService - Список вредоносных служб");
    case AnalyserText::LegalServiceBaseLine:
        return QStringLiteral("4. LegalService - Список служб исключений");
    case AnalyserText::SystemFileBaseLine:
        return QStringLiteral("5. SystemFile - Список системных файлов");
    case AnalyserText::IgnoreFilesBaseLine:
        return QStringLiteral("6. IgnoreFiles - Список игнорируемых файлов");
    case AnalyserText::RecommendationsBaseLine:
        return QStringLiteral("7. Recommendations - Файл рекомендаций");
    case AnalyserText::BaseUpdatedMark:
        return QStringLiteral("\u2714");
    case AnalyserText::UpdateBasesButton:
        return QStringLiteral("Обновить базы");

    case AnalyserText::CliUsageError:
        return QStringLiteral("qorparse-cli: %1\nTry 'qorparse-cli --help' for more information.\n");
    case AnalyserText::CliDaysRange:
        return QStringLiteral("--days takes 30, 60 or 90");
    case AnalyserText::CliPidCountRange:
        return QStringLiteral("--pid-count takes 1..20 or 1000");
    case AnalyserText::CliNoReport:
        return QStringLiteral("no report file given");
    case AnalyserText::CliNoSuchFile:
        return QStringLiteral("no such file: %1");
    case AnalyserText::CliNotAReport:
        return QStringLiteral("qorparse-cli: %1: not a report (.xml, .htm or .zip), skipped\n");
    case AnalyserText::CliFileMessage:
        return QStringLiteral("qorparse-cli: %1: %2\n");
    case AnalyserText::CliCannotWrite:
        return QStringLiteral("qorparse-cli: cannot write %1: %2\n");
    case AnalyserText::CliStandardOutput:
        return QStringLiteral("standard output");
    case AnalyserText::CliWriteError:
        return QStringLiteral("write error");
    case AnalyserText::CliSortBaseChoice:
        return QStringLiteral("--sort-base takes malware, hash, service, service:1 or service:2");
    case AnalyserText::CliNoSuchBase:
        return QStringLiteral("no such base: %1");
    case AnalyserText::CliNoSuchFolder:
        return QStringLiteral("no such folder: %1");
    case AnalyserText::CliDuplicate:
        return QStringLiteral("дубликат: %1\n");
    case AnalyserText::WindowCliDescription:
        return QStringLiteral("Анализ логов QOR");
    case AnalyserText::WindowCliAppDir:
        return QStringLiteral("Папка анализатора (Base/, Script/, Help/, Template/).");
    case AnalyserText::WindowCliFiles:
        return QStringLiteral("Логи QOR: .xml, .htm, .zip.");
    case AnalyserText::Count:
        break;
    }
    return QString();
}

// Reduces errors of the form "name: reason" to their distinct names, in order of first appearance:
// "A: x", "B: y", "A: z" put "A, B" into the warning. An empty list still yields the sentence,
// with no name in it.
QString incompleteAnalysisWarning(const QStringList& passErrors)
{
    QStringList passes;
    for (const QString& e : passErrors) {
        // Takes the part before the first ": ", so "A: x: y" gives "A". An entry without that
        // separator is taken whole, and a pass name that contained it would be cut short.
        const QString name = e.section(QStringLiteral(": "), 0, 0);
        // A pass that failed several times is named once; the linear search keeps the order, which
        // a set would lose.
        if (!passes.contains(name))
            passes.append(name);
    }
    return analyserText(AnalyserText::IncompleteAnalysis, passes.join(QStringLiteral(", ")));
}

// fileName goes in without its folder: "a.txt" appears as Script\a.txt, while a full path would be
// printed behind that prefix.
QString brokenSnippetWarning(const QString& fileName)
{
    return analyserText(AnalyserText::BrokenSnippet, fileName);
}
