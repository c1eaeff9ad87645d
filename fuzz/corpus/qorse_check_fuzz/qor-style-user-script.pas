{ expect: OK }
// Quarantines every executable of a folder and removes its start-up entry.
var
  FS: TFileSearch;
  Folder, Mask: string;
  Count: Integer;

procedure Handle(const AFile: string);
begin
  if not FileExists(AFile) then Exit;
  QuarantineFile(AFile, '');
  DeleteFile(AFile);
  RegKeyParamDel('HKEY_CURRENT_USER', 'Software\Microsoft\Windows\CurrentVersion\Run',
    ChangeFileExt(ExtractFileName(AFile), ''));
  Count := Count + 1;
end;

begin
  Count := 0;
  Folder := GetSystemDisk + '\Users\Public\';
  Mask := '*.exe';
  SearchRootkit(true, true);
  SetQORGuardStatus(true);
  FS := TFileSearch.Create(nil);
  try
    if FS.FindFirst(Folder + Mask) then
      repeat
        if not FS.ISDir then
          Handle(Folder + FS.FileName);
      until not FS.FindNext;
  finally
    FS.FindClose;
    FS.Free;
  end;
  AddToLog(Format('%d files handled', [Count]));
  if Count > 0 then begin
    BC_ImportAll;
    ExecuteSysClean;
    BC_Activate;
    RebootWindows(true);
  end;
end.
