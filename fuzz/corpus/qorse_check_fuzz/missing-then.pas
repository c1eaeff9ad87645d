{ expect: ERROR 4:3 'then' expected }
begin
  if FileExists('c:\x.exe')
  DeleteFile('c:\x.exe');
end.
