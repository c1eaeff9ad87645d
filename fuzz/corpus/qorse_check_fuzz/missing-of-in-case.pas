{ expect: ERROR 6:5 'of' expected }
var
  N: Integer;
begin
  case N
    1: ClearQuarantine;
  end;
end.
