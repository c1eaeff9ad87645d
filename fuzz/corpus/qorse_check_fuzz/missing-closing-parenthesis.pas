{ expect: ERROR 4:3 ')' expected }
begin
  QuarantineFile('c:\x.exe', ''
  ;
end.
