{ expect: ERROR 5:7 Variable required }
const
  Limit = 5;
begin
  for Limit := 1 to 3 do
    ClearQuarantine;
end.
