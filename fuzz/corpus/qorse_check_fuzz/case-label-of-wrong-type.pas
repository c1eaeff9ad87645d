{ expect: ERROR 7:5 Incompatible types }
var
  N: Integer;
begin
  N := 1;
  case N of
    'one': ClearQuarantine;
  end;
end.
