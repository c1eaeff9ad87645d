{ expect: ERROR 3:26 Too many actual parameters }
begin
 SetQORGuardStatus(true, 1);
end.
