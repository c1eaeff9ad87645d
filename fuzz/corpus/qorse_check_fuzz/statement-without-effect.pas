{ expect: ERROR 5:4 ':=' expected }
var
  N: Integer;
begin
  N;
end.
