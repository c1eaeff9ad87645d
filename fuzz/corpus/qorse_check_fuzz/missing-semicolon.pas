{ expect: ERROR 4:2 ';' expected }
begin
 BC_ImportAll
 ExecuteSysClean;
end.
