{ expect: ERROR 5:9 Array type required }
var
  N: Integer;
begin
  N := N[1];
end.
