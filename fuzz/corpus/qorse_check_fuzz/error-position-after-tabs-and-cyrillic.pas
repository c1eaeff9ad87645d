{ expect: ERROR 4:17 Undeclared identifier: 'Quarantine' }
begin
	AddToLog('Удаление'); BC_ImportAll;
	AddToLog('Ф'); Quarantine('c:\x.exe', '');
end.
