{ expect: ERROR 3:16 Too many actual parameters }
begin
  BC_ImportAll(true);
end.
