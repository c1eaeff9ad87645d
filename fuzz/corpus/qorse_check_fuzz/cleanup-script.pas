{ expect: OK }
begin
 SearchRootkit(true, true); SetQORGuardStatus(true);
 QuarantineFile('c:\windows\system32\evil.exe','');
 QuarantineFile('c:\program files\bad tool\bad.dll','');
 TerminateProcessByName('c:\windows\system32\evil.exe');
 DeleteFile('c:\windows\system32\evil.exe');
 DeleteFile('c:\program files\bad tool\bad.dll');
 RegKeyParamDel('HKEY_LOCAL_MACHINE','Software\Microsoft\Windows\CurrentVersion\Run','evil');
 BC_DeleteSvc('evilsvc');
 BC_ImportAll;
 ExecuteSysClean;
 ExecuteRepair(6);
 BC_Activate;
 RebootWindows(true);
end.
