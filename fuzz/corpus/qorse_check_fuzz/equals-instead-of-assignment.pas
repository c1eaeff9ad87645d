{ expect: ERROR 5:5 ':=' expected }
var
  I: Integer;
begin
  I = 5;
end.
