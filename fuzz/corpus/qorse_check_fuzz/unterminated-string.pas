{ expect: ERROR 3:18 Unterminated string }
begin
  QuarantineFile('c:\x.exe, '');
end.
