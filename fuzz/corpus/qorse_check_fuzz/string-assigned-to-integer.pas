{ expect: ERROR 5:8 Incompatible types }
var
  N: Integer;
begin
  N := '5';
end.
