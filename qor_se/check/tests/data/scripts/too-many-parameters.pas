{ expect: ERROR 3:26 Too many actual parameters }
begin
 SetAVZGuardStatus(true, 1);
end.
