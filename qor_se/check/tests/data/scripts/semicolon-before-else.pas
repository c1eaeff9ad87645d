{ expect: ERROR 4:3 ';' expected }
begin
  if FileExists('c:\x.exe') then DeleteFile('c:\x.exe');
  else ClearQuarantine;
end.
