{ expect: OK }
var
  FS: TFileSearch;
  Found: TStringList;
  i, Total: Integer;

function CountMatches(const AMask: string; out ACount: Integer): Boolean;
var
  S: TFileSearch;
begin
  ACount := 0;
  S := TFileSearch.Create(nil);
  try
    if S.FindFirst(AMask) then
      repeat
        if not S.ISDir then
          Inc(ACount);
      until not S.FindNext;
    S.FindClose;
  finally
    S.Free;
  end;
  Result := ACount > 0;
end;

begin
  Found := TStringList.Create;
  FS := TFileSearch.Create(nil);
  if FS.FindFirst(GetSystemDisk + '\Windows\Temp\*.exe') then
    while FS.Found do begin
      if not FS.ISDir and (FS.FileAttr and faHidden <> 0) then
        Found.Add(FS.FileName);
      if not FS.FindNext then Break;
    end;
  FS.FindClose;
  FS.Free;
  for i := 0 to Found.Count - 1 do
    QuarantineFile(Found[i], '');
  if CountMatches('c:\temp\*.tmp', Total) then
    AddToLog('Temporary files: ' + IntToStr(Total));
  for i := Found.Count - 1 downto 0 do
    Found.Strings[i] := UpperCase(Found[i]);
  Found.SaveToFile(GetQORDirectory + 'found.txt');
  Found.Free;
end.
