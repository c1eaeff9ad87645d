{ expect: ERROR 3:2 Not enough actual parameters }
begin
 QuarantineFile('c:\x.exe');
end.
