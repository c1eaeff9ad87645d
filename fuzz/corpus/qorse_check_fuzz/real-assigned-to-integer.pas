{ expect: ERROR 5:8 Incompatible types }
var
  N: Integer;
begin
  N := 10 / 4;
end.
