{ expect: ERROR 3:3 Unterminated comment }
begin
  { ClearQuarantine;
end.
