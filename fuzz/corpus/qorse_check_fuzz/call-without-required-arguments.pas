{ expect: ERROR 3:3 Not enough actual parameters }
begin
  RebootWindows;
end.
