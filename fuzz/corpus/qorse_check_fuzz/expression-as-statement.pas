{ expect: ERROR 4:3 Statement expected }
begin
  ClearQuarantine;
  'c:\x.exe';
end.
