{ expect: ERROR 5:6 Incompatible types }
var
  S: string;
begin
  if S then
    ClearQuarantine;
end.
