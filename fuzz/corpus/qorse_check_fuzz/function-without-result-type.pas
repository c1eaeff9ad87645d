{ expect: ERROR 2:15 ':' expected }
function Check;
begin
end;
begin
end.
