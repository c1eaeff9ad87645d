{ expect: ERROR 3:18 Illegal character in input file: '?' }
begin
  ClearQuarantine?
end.
